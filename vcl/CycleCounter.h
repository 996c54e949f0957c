#pragma once

// The processor's free-running tick counter, read in as few instructions as
// possible. It counts at a constant rate on current processors, which is
// not necessarily the core clock; counters of different cores may differ;
// and the read is not serialising: the processor may move it a little
// among its neighbouring instructions.

#include <cstdint>

// The reference clock it is calibrated against.
#include "vcl/system/Clock.h"

#if defined(EXPENDTIME_STEADY_COUNTER) || !(defined(__i386__) || defined(__x86_64__) || defined(__aarch64__))
// The steady clock stands in (also on request, so that this path is tested
// on processors that have a counter): calibration measures its rate like
// any other counter's.
#define EXPENDTIME_COUNTER_IS_STEADY_CLOCK 1
#include <chrono>
#elif defined(__i386__) || defined(__x86_64__)
#include <x86intrin.h>
#endif

// The unsigned count, stored into a signed one bit for bit.
[[gnu::always_inline]] inline std::int64_t ReadCycleCounter()
{
#if defined(EXPENDTIME_COUNTER_IS_STEADY_CLOCK)
    return std::chrono::steady_clock::now().time_since_epoch().count();
#elif defined(__i386__) || defined(__x86_64__)
    return static_cast<std::int64_t>(__rdtsc());
#else
    std::uint64_t Ticks;
    asm volatile("mrs %0, cntvct_el0" : "=r"(Ticks));
    return static_cast<std::int64_t>(Ticks);
#endif
}
