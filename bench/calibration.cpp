// How far the calibrated count is from the counter's real rate, and how
// much the one-second sleep overshoots.

#include "Benchmarks.h"
#include "Unitzexpendtime.h"

#include "vcl/Windows.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <unistd.h>

namespace {

double RawSeconds()
{
    timespec Now{};
    clock_gettime(CLOCK_MONOTONIC_RAW, &Now);
    return static_cast<double>(Now.tv_sec) + static_cast<double>(Now.tv_nsec) * 1e-9;
}

// The counter's rate as the kernel logged it at boot ("tsc: Refined TSC
// clocksource calibration: 2445.414 MHz", or failing that "tsc: Detected
// ... MHz processor"), in ticks per second; 0 where the log says neither or
// cannot be read.
double KernelCounterRate()
{
    const int Log = open("/dev/kmsg", O_RDONLY | O_NONBLOCK);
    if (Log < 0)
        return 0;
    double Refined = 0;
    double Detected = 0;
    char Record[4096];
    ssize_t Length;
    while ((Length = read(Log, Record, sizeof Record - 1)) > 0) {
        Record[Length] = '\0';
        double MHz = 0;
        if (const char* At = std::strstr(Record, "Refined TSC clocksource calibration: "))
            Refined = std::sscanf(At + 37, "%lf", &MHz) == 1 ? MHz * 1e6 : Refined;
        else if (const char* At = std::strstr(Record, "tsc: Detected "))
            Detected = std::sscanf(At + 14, "%lf MHz", &MHz) == 1 ? MHz * 1e6 : Detected;
    }
    close(Log);
    return Refined > 0 ? Refined : Detected;
}

void Calibrate(benchmark::State& State)
{
    const double KernelRate = KernelCounterRate();
    double ErrorAgainstRaw = 0;
    double ErrorAgainstKernel = 0;
    for (auto _ : State) {
        const double RawBefore = RawSeconds();
        const std::int64_t TicksBefore = ReadCycleCounter();
        ExpendTime Meter;
        Meter.Calibrate();
        const std::int64_t TicksAfter = ReadCycleCounter();
        const double RawAfter = RawSeconds();
        const double RawRate = static_cast<double>(TicksAfter - TicksBefore) / (RawAfter - RawBefore);
        ErrorAgainstRaw += static_cast<double>(Meter.TicksPerSecond) / RawRate - 1;
        if (KernelRate > 0)
            ErrorAgainstKernel += static_cast<double>(Meter.TicksPerSecond) / KernelRate - 1;
        State.SetIterationTime(RawAfter - RawBefore);
        State.counters["ticks_per_second"] = static_cast<double>(Meter.TicksPerSecond);
    }
    const double Runs = static_cast<double>(State.iterations());
    State.counters["rel_error_vs_raw"] = ErrorAgainstRaw / Runs;
    if (KernelRate > 0) {
        State.counters["rel_error_vs_kernel"] = ErrorAgainstKernel / Runs;
        State.counters["kernel_ticks_per_second"] = KernelRate;
    }
}

template <class SleepFunction>
void Overshoot(benchmark::State& State, SleepFunction SleepASecond)
{
    double Overshot = 0;
    for (auto _ : State) {
        const double Before = RawSeconds();
        SleepASecond();
        const double Slept = RawSeconds() - Before;
        Overshot += Slept - 1.0;
        State.SetIterationTime(Slept);
    }
    State.counters["overshoot_us"] = Overshot / static_cast<double>(State.iterations()) * 1e6;
}

void OurSleep(benchmark::State& State)
{
    Overshoot(State, [] { Sleep(1000); });
}

void PlainNanosleep(benchmark::State& State)
{
    Overshoot(State, [] {
        const timespec Second{1, 0};
        nanosleep(&Second, nullptr);
    });
}

}  // namespace

void RegisterCalibration(const BenchOptions& Options)
{
    const int Runs = Options.Short ? 1 : 5;
    benchmark::RegisterBenchmark("calibration/Calibrate", Calibrate)
        ->Iterations(Runs)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("calibration/Sleep(1000)", OurSleep)
        ->Iterations(Runs)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("calibration/nanosleep 1 s", PlainNanosleep)
        ->Iterations(Runs)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
}
