#pragma once

// The frame of a plain test program, with no Qt, that builds and runs on
// every system and processor: one line per case, then "N passed, N
// failed", and status 1 when any failed.

#include <cstdio>
#include <functional>
#include <string>

inline int PlainTestPassed = 0;
inline int PlainTestFailed = 0;

// Runs one case: it returns what is wrong, or nothing.
inline void Case(const std::string& Name, const std::function<std::string()>& Body)
{
    const std::string Fault = Body();
    if (Fault.empty()) {
        ++PlainTestPassed;
        std::printf("PASS   %s\n", Name.c_str());
    } else {
        ++PlainTestFailed;
        std::printf("FAIL!  %s: %s\n", Name.c_str(), Fault.c_str());
    }
    std::fflush(stdout);
}

template <class... Values>
std::string Text(const char* Format, Values... Arguments)
{
    char Buffer[512];
    std::snprintf(Buffer, sizeof Buffer, Format, Arguments...);
    return Buffer;
}

inline int PlainTestSummary()
{
    std::printf("%d passed, %d failed\n", PlainTestPassed, PlainTestFailed);
    return PlainTestFailed == 0 ? 0 : 1;
}
