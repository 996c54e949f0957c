// What one measurement's two marks cost, against the cheapest and the
// usual ways of reading a clock.

#include "Benchmarks.h"
#include "Unitzexpendtime.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>

namespace {

void MeterStartStop(benchmark::State& State)
{
    // Made outside the loop, so that its construction is not timed and each iteration reuses the
    // same meter.
    ExpendTime Meter;
    for (auto _ : State) {
        Meter.Start();
        Meter.Stop();
        // Counts as a use of both values, so that the compiler cannot drop the work of storing
        // them.
        benchmark::DoNotOptimize(Meter.StartCount);
        benchmark::DoNotOptimize(Meter.StopCount);
    }
}

void BareCounterPair(benchmark::State& State)
{
    for (auto _ : State) {
        // Two readings an iteration, to match a start and a stop: the time reported is for the
        // pair, not for one reading.
        std::int64_t First = ReadCycleCounter();
        std::int64_t Second = ReadCycleCounter();
        benchmark::DoNotOptimize(First);
        benchmark::DoNotOptimize(Second);
    }
}

void SteadyClockPair(benchmark::State& State)
{
    for (auto _ : State) {
        auto First = std::chrono::steady_clock::now();
        auto Second = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(First);
        benchmark::DoNotOptimize(Second);
    }
}

void MonotonicRawPair(benchmark::State& State)
{
    for (auto _ : State) {
        timespec First{};
        timespec Second{};
        // This clock is not slewed by NTP, as CLOCK_MONOTONIC is.
        clock_gettime(CLOCK_MONOTONIC_RAW, &First);
        clock_gettime(CLOCK_MONOTONIC_RAW, &Second);
        benchmark::DoNotOptimize(First);
        benchmark::DoNotOptimize(Second);
    }
}

}  // namespace

void RegisterCounterPairs(const BenchOptions&)
{
    // Must stay first: the group's ratios divide by its first run, so 20 ns beside 40 ns here
    // prints as 0.500x.
    benchmark::RegisterBenchmark("pairs/meter Start+Stop", MeterStartStop);
    benchmark::RegisterBenchmark("pairs/bare counter readings", BareCounterPair);
    benchmark::RegisterBenchmark("pairs/steady_clock::now", SteadyClockPair);
    benchmark::RegisterBenchmark("pairs/clock_gettime MONOTONIC_RAW", MonotonicRawPair);
}
