#pragma once

// QtTest mains for tests that need the form layer: the application object
// stands where the program's start-up puts it.

#include "TestEntry.h"

#include "vcl/Forms.h"

#include <QTest>

#include <cstdio>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

// Runs TestClass's functions as QtTest does, under an initialized
// application object.
template <class TestClass>
int RunTests(int Argc, char** Argv)
{
    OnTheOffscreenPlatformWhenByHand();
    TApplication TestApplication(Argc, Argv);
    TestApplication.Initialize();
    TestClass Test;
    return QTest::qExec(&Test, Argc, Argv);
}

#define VCL_TEST_MAIN(TestClass) \
    int main(int argc, char** argv) { return RunTests<TestClass>(argc, argv); }

// Runs this program again with one argument and answers whether it ended
// with status 0; its standard output goes to Output when one is given.
inline bool RunAgain(char* Program, const std::string& Argument, std::string* Output = nullptr)
{
    std::fflush(nullptr);
    int Pipe[2] = {-1, -1};
    if (Output && pipe(Pipe) != 0)
        return false;
    const pid_t Child = fork();
    if (Child == 0) {
        if (Output) {
            dup2(Pipe[1], STDOUT_FILENO);
            close(Pipe[0]);
            close(Pipe[1]);
        }
        execl("/proc/self/exe", Program, Argument.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    if (Output) {
        close(Pipe[1]);
        char Buffer[4096];
        ssize_t Count;
        while ((Count = read(Pipe[0], Buffer, sizeof Buffer)) > 0)
            Output->append(Buffer, static_cast<std::size_t>(Count));
        close(Pipe[0]);
    }
    int Status = 0;
    return Child > 0 && waitpid(Child, &Status, 0) == Child && WIFEXITED(Status) && WEXITSTATUS(Status) == 0;
}

// Starts this program again for each test function, and for each row of
// one that has rows, named as its one argument ("function" or
// "function:row"), and answers how many of them failed. QtTest lists
// them (-datatags, one "Class function [row]" a line), so every one that
// is declared is run and none has to be listed anywhere else.
inline int RunEachTestFunctionApart(char* Program)
{
    std::string Listing;
    if (!RunAgain(Program, "-datatags", &Listing) || Listing.empty()) {
        std::fprintf(stderr, "FAIL: the test functions could not be listed\n");
        return 1;
    }
    int Failed = 0;
    std::istringstream Lines(Listing);
    for (std::string Line; std::getline(Lines, Line);) {
        const std::size_t Function = Line.find(' ');
        if (Function == std::string::npos)
            continue;
        std::string Test = Line.substr(Function + 1);
        const std::size_t Row = Test.find(' ');
        if (Row != std::string::npos)
            Test[Row] = ':';
        if (!RunAgain(Program, Test)) {
            std::fprintf(stderr, "FAIL: %s, in a process of its own\n", Test.c_str());
            ++Failed;
        }
    }
    return Failed;
}

// For tests that each run the application's one message loop: without
// arguments every test function, and every row of one, runs in a process
// of its own; with them, as QtTest does.
#define VCL_TEST_MAIN_EACH_APART(TestClass)           \
    int main(int argc, char** argv)                   \
    {                                                 \
        if (argc == 1)                                \
            return RunEachTestFunctionApart(argv[0]); \
        return RunTests<TestClass>(argc, argv);       \
    }
