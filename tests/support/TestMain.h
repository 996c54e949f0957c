#pragma once

// QtTest mains for tests that need the form layer: the application object
// stands where the program's start-up puts it.

#include "vcl/Forms.h"

#include <QMetaMethod>
#include <QTest>

#include <cstdio>
#include <sys/wait.h>
#include <unistd.h>

// Runs TestClass's functions as QtTest does, under an initialized
// application object.
template <class TestClass>
int RunTests(int Argc, char** Argv)
{
    TApplication TestApplication(Argc, Argv);
    TestApplication.Initialize();
    TestClass Test;
    return QTest::qExec(&Test, Argc, Argv);
}

#define VCL_TEST_MAIN(TestClass) \
    int main(int argc, char** argv) { return RunTests<TestClass>(argc, argv); }

// Starts this program again for each test function, named as its one
// argument, and answers how many of them failed. Every function that is
// declared is run: none has to be listed anywhere else.
inline int RunEachTestFunctionApart(const QMetaObject& Tests, char* Program)
{
    int Failed = 0;
    for (int Index = Tests.methodOffset(); Index < Tests.methodCount(); ++Index) {
        const QMetaMethod Method = Tests.method(Index);
        const QByteArray Name = Method.name();
        if (Method.methodType() != QMetaMethod::Slot || Method.access() != QMetaMethod::Private ||
            Method.parameterCount() != 0 || Name.endsWith("_data") || Name == "init" || Name == "cleanup" ||
            Name == "initTestCase" || Name == "cleanupTestCase")
            continue;
        std::fflush(nullptr);
        const pid_t Child = fork();
        if (Child == 0) {
            execl("/proc/self/exe", Program, Name.constData(), static_cast<char*>(nullptr));
            _exit(127);
        }
        int Status = 0;
        if (Child < 0 || waitpid(Child, &Status, 0) != Child || !WIFEXITED(Status) || WEXITSTATUS(Status) != 0) {
            std::fprintf(stderr, "FAIL: %s, in a process of its own\n", Name.constData());
            ++Failed;
        }
    }
    return Failed;
}

// For tests that each run the application's one message loop: without
// arguments every test function runs in a process of its own; with them,
// as QtTest does.
#define VCL_TEST_MAIN_EACH_APART(TestClass)                                       \
    int main(int argc, char** argv)                                               \
    {                                                                             \
        if (argc == 1)                                                            \
            return RunEachTestFunctionApart(TestClass::staticMetaObject, argv[0]); \
        return RunTests<TestClass>(argc, argv);                                   \
    }
