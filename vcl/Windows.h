#pragma once

#include "vcl/system/Clock.h"

#include <cstdint>

// Suspends the calling thread for at least Milliseconds, and as little
// longer as the machine allows. The system wakes a sleeper late (up to a
// few hundred microseconds on Linux, up to a timer tick of 15.6 ms on
// Windows), so the last stretch is waited out against the clock, inline in
// the caller: code that follows a long wait in another function runs cold,
// and returning to it would cost up to microseconds.
[[gnu::always_inline]] inline void Sleep(std::uint32_t Milliseconds)
{
    const std::int64_t Deadline = NapUntilShortlyBefore(SleepClockNow(), Milliseconds);
    while (SleepClockNow() < Deadline) {
    }
}
