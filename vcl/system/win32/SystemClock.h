#pragma once

#include <atomic>
#include <cstdint>

// The performance counter, declared as <windows.h> declares it, so that
// the clock reads inline without bringing that header's names (its Sleep
// for one) into every file that sleeps or reads the clock.
union _LARGE_INTEGER;
extern "C" __declspec(dllimport) int __stdcall QueryPerformanceCounter(union _LARGE_INTEGER* Count);

// The performance counter's rate: its counts per second, and the
// nanoseconds in one count where they are a whole number (10 MHz on
// current Windows and Wine: 100), else 0.
struct PerformanceCounterRate {
    std::int64_t CountsPerSecond;
    std::int64_t NanosecondsPerCount;
};

// Read from Windows the first time it is asked for: a static initialiser
// that sleeps may run before this library's own, and a rate one of those
// set would still be 0 then, which the sleep would divide by. After the
// first time a plain load, with no call: a calibration reads it between
// two counter readings.
extern std::atomic<bool> PerformanceCounterRateKnown;
extern PerformanceCounterRate KnownPerformanceCounterRate;
void ReadPerformanceCounterRate();

// The rate of a counter of that many counts per second.
PerformanceCounterRate PerformanceCounterRateOf(std::int64_t CountsPerSecond);

[[gnu::always_inline]] inline const PerformanceCounterRate& PerformanceCounter()
{
    if (__builtin_expect(!PerformanceCounterRateKnown.load(std::memory_order_acquire), false))
        ReadPerformanceCounterRate();
    return KnownPerformanceCounterRate;
}

[[gnu::always_inline]] inline std::int64_t SleepClockNow()
{
    std::int64_t Count = 0;
    QueryPerformanceCounter(reinterpret_cast<union _LARGE_INTEGER*>(&Count));
    return Count;
}

// The performance counter in nanoseconds: at a whole number of
// nanoseconds per count one multiplication, so that a calibration's
// bracket around the read stays tight on 32-bit x86 too, where a 64-bit
// division is a call.
[[gnu::always_inline]] inline bool ReadReferenceClock(std::int64_t& Nanoseconds)
{
    const std::int64_t Count = SleepClockNow();
    const PerformanceCounterRate Rate = PerformanceCounter();
    if (Rate.NanosecondsPerCount != 0) {
        Nanoseconds = Count * Rate.NanosecondsPerCount;
    } else {
        const std::int64_t Seconds = Count / Rate.CountsPerSecond;
        Nanoseconds = Seconds * 1'000'000'000 + (Count - Seconds * Rate.CountsPerSecond) * 1'000'000'000 /
                                                    Rate.CountsPerSecond;
    }
    return true;
}
