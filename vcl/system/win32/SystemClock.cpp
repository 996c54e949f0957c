#include "vcl/system/Clock.h"

#include <windows.h>

// Both zero before any code runs: neither has an initialiser to wait for.
std::atomic<bool> PerformanceCounterRateKnown{false};
PerformanceCounterRate KnownPerformanceCounterRate{};

void ReadPerformanceCounterRate()
{
    // Once, by whichever thread asks first; another that asks meanwhile
    // waits for it.
    [[maybe_unused]] static const bool Read = [] {
        // Never fails on Windows XP and later.
        LARGE_INTEGER Frequency;
        QueryPerformanceFrequency(&Frequency);
        KnownPerformanceCounterRate = PerformanceCounterRateOf(Frequency.QuadPart);
        PerformanceCounterRateKnown.store(true, std::memory_order_release);
        return true;
    }();
}

PerformanceCounterRate PerformanceCounterRateOf(std::int64_t CountsPerSecond)
{
    return {CountsPerSecond, 1'000'000'000 % CountsPerSecond == 0 ? 1'000'000'000 / CountsPerSecond : 0};
}
