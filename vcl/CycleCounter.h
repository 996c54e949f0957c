#pragma once

// The processor's free-running tick counter, read in as few instructions as
// possible. It counts at a constant rate on current processors, which is
// not necessarily the core clock; counters of different cores may differ;
// and the read is not serialising: the processor may move it a little
// among its neighbouring instructions.

#include <cstdint>

#if defined(__i386__) || defined(__x86_64__)
#include <x86intrin.h>
#else
#include <chrono>
#endif

// The unsigned count, stored into a signed one bit for bit.
[[gnu::always_inline]] inline std::int64_t ReadCycleCounter()
{
#if defined(__i386__) || defined(__x86_64__)
    return static_cast<std::int64_t>(__rdtsc());
#elif defined(__aarch64__)
    std::uint64_t Ticks;
    asm volatile("mrs %0, cntvct_el0" : "=r"(Ticks));
    return static_cast<std::int64_t>(Ticks);
#else
    // Elsewhere a steady clock stands in: calibration measures its rate
    // like any other counter's.
    return std::chrono::steady_clock::now().time_since_epoch().count();
#endif
}
