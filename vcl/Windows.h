#pragma once

#include "vcl/CycleCounter.h"

#include <cstdint>
#include <ctime>

// The reference clock where there is one, else the monotonic clock, in
// nanoseconds: what Sleep waits on.
[[gnu::always_inline]] inline std::int64_t SleepClockNanoseconds()
{
    std::int64_t Nanoseconds;
    if (ReadReferenceClock(Nanoseconds))
        return Nanoseconds;
    timespec Now{};
    clock_gettime(CLOCK_MONOTONIC, &Now);
    return std::int64_t{Now.tv_sec} * 1'000'000'000 + Now.tv_nsec;
}

// Naps, with the kernel's timer, until shortly before the deadline (in
// nanoseconds of SleepClockNanoseconds); a signal does not cut it short.
void NapUntilShortlyBefore(std::int64_t Deadline);

// Suspends the calling thread for at least Milliseconds, and as little
// longer as the machine allows. The kernel wakes a sleeper up to a few
// hundred microseconds late, so the last stretch is waited out against the
// clock, inline in the caller: code that follows a long wait in another
// function runs cold, and returning to it would cost up to microseconds.
[[gnu::always_inline]] inline void Sleep(std::uint32_t Milliseconds)
{
    const std::int64_t Deadline = SleepClockNanoseconds() + std::int64_t{Milliseconds} * 1'000'000;
    NapUntilShortlyBefore(Deadline);
    while (SleepClockNanoseconds() < Deadline) {
    }
}
