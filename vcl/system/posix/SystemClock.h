#pragma once

#include <cstdint>
#include <ctime>

// The kernel's monotonic clock without NTP's slewing.
[[gnu::always_inline]] inline bool ReadReferenceClock(std::int64_t& Nanoseconds)
{
    timespec Now{};
    if (clock_gettime(CLOCK_MONOTONIC_RAW, &Now) != 0)
        return false;
    Nanoseconds = std::int64_t{Now.tv_sec} * 1'000'000'000 + Now.tv_nsec;
    return true;
}

// In nanoseconds: the reference clock, else the plain monotonic clock.
[[gnu::always_inline]] inline std::int64_t SleepClockNow()
{
    std::int64_t Nanoseconds;
    if (ReadReferenceClock(Nanoseconds))
        return Nanoseconds;
    timespec Now{};
    clock_gettime(CLOCK_MONOTONIC, &Now);
    return std::int64_t{Now.tv_sec} * 1'000'000'000 + Now.tv_nsec;
}
