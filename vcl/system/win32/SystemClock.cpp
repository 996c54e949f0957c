#include "vcl/system/Clock.h"

#include <windows.h>

namespace {

PerformanceCounterRate ReadRate()
{
    // Never fails on Windows XP and later.
    LARGE_INTEGER Frequency;
    QueryPerformanceFrequency(&Frequency);
    const std::int64_t CountsPerSecond = Frequency.QuadPart;
    return {CountsPerSecond, 1'000'000'000 % CountsPerSecond == 0 ? 1'000'000'000 / CountsPerSecond : 0};
}

}  // namespace

const PerformanceCounterRate PerformanceCounter = ReadRate();
