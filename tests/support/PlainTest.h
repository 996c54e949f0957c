#pragma once

// Plain test programs, with no Qt, for what builds and runs wherever the
// program does (other processors, Windows under Wine): each case prints
// one line, and the program ends with "N passed, N failed".

#include <cstdio>
#include <exception>
#include <functional>
#include <string>

inline int Passed = 0;
inline int Failed = 0;

// Runs one case: it returns what is wrong, or nothing. What it raises is
// what is wrong with it, and the cases after it still run.
inline void Case(const std::string& Name, const std::function<std::string()>& Body)
{
    std::string Fault;
    try {
        Fault = Body();
    } catch (const std::exception& E) {
        Fault = std::string("raised: ") + E.what();
    } catch (...) {
        Fault = "raised something that is no exception";
    }
    if (Fault.empty()) {
        ++Passed;
        std::printf("PASS   %s\n", Name.c_str());
    } else {
        ++Failed;
        std::printf("FAIL!  %s: %s\n", Name.c_str(), Fault.c_str());
    }
    std::fflush(stdout);
}

template <class... Values>
std::string Text(const char* Format, Values... Arguments)
{
    char Buffer[256];
    std::snprintf(Buffer, sizeof Buffer, Format, Arguments...);
    return Buffer;
}

// The program's status: 0 when every case passed.
inline int Finish()
{
    std::printf("%d passed, %d failed\n", Passed, Failed);
    return Failed == 0 ? 0 : 1;
}
