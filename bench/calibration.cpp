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
#include <map>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

double RawSeconds()
{
    std::int64_t Nanoseconds = 0;
    ReadReferenceClock(Nanoseconds);
    return static_cast<double>(Nanoseconds) * 1e-9;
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

// A calibration in this warm process, against the counter's rate over
// the calibration itself and against the kernel's.
void Calibrate(benchmark::State& State)
{
    const double KernelRate = KernelCounterRate();
    std::vector<double> AgainstRaw;
    std::vector<double> AgainstKernel;
    for (auto _ : State) {
        const CounterMark Before = MarkCounter();
        ExpendTime Meter;
        Meter.Calibrate();
        const CounterMark After = MarkCounter();
        AgainstRaw.push_back(static_cast<double>(Meter.TicksPerSecond / TicksPerSecondBetween(Before, After) - 1));
        if (KernelRate > 0)
            AgainstKernel.push_back(static_cast<double>(Meter.TicksPerSecond) / KernelRate - 1);
        State.SetIterationTime(static_cast<double>(After.Seconds - Before.Seconds));
    }
    ReportSpread(State, "error_vs_raw", AgainstRaw);
    if (KernelRate > 0) {
        ReportSpread(State, "error_vs_kernel", AgainstKernel);
        State.counters["kernel_ticks_per_second"] = KernelRate;
    }
}

// The command's output, read as two numbers; false where it could not be
// run, failed or printed something else.
template <class First, class Second>
bool RunAndRead(const std::vector<std::string>& Words, const char* Format, First& A, Second& B)
{
    std::string Line;
    for (const std::string& Word : Words)
        Line += "'" + Word + "' ";
    FILE* Output = popen(Line.c_str(), "r");
    const bool Read = Output && std::fscanf(Output, Format, &A, &B) == 2;
    return Output && pclose(Output) == 0 && Read;
}

// Where the counter stood, by a fresh process of the helper: the same
// counter, marked against the reference clock of the helper's system
// (QPC for a Windows helper).
std::optional<CounterMark> MarkByHelper(const std::string& Helper)
{
    std::vector<std::string> Words = CommandLine(Helper);
    Words.push_back("--mark");
    CounterMark Mark;
    if (!RunAndRead(Words, "%Lf %Lf", Mark.Ticks, Mark.Seconds))
        return std::nullopt;
    return Mark;
}

// Calibrations as the program makes them, each in a process of its own,
// against the counter's rate over the whole series (tens of seconds, each
// end bracketed to tens of nanoseconds by the helper itself, so by its
// system's clock); and each process's reading of one "sleep 1000" command.
void FreshProcesses(benchmark::State& State, const std::string& Helper, bool Loaded)
{
    std::optional<BusyMachine> Load;
    if (Loaded)
        Load.emplace();
    const std::optional<CounterMark> First = MarkByHelper(Helper);
    std::vector<long double> Counts;
    std::vector<double> Readings;
    for (auto _ : State) {
        const double Started = RawSeconds();
        long long Ticks = 0;
        double Reading = 0;
        if (!First || !RunAndRead(CommandLine(Helper), "%lld %lf", Ticks, Reading)) {
            State.SkipWithError(("cannot run " + Helper).c_str());
            return;
        }
        State.SetIterationTime(RawSeconds() - Started);
        Counts.push_back(static_cast<long double>(Ticks));
        Readings.push_back(Reading - 1);
    }
    const std::optional<CounterMark> Last = MarkByHelper(Helper);
    if (!Last) {
        State.SkipWithError(("cannot run " + Helper + " --mark").c_str());
        return;
    }
    const long double Rate = TicksPerSecondBetween(*First, *Last);
    std::vector<double> Errors;
    for (const long double Count : Counts)
        Errors.push_back(static_cast<double>(Count / Rate - 1));
    ReportSpread(State, "error", Errors);
    ReportSpread(State, "sleep1000_minus_1", Readings);
    State.counters["ticks_per_second"] = static_cast<double>(Rate);
    State.counters["series_seconds"] = static_cast<double>(Last->Seconds - First->Seconds);
}

// "sleep 1000" clicked and pressed with Enter in the Windows program by the
// Win32 probe, each run a fresh process: after the program sat idle for
// 0.6 s, as a person clicks, and made again at once after that.
void ClickedUnderWine(benchmark::State& State, const std::string& Folder)
{
    std::map<std::string, std::vector<double>> Readings;
    for (auto _ : State) {
        const double Started = RawSeconds();
        std::string Line;
        for (const std::string& Word : CommandLine(Folder + "/tests/win32/win32_probe.exe"))
            Line += "'" + Word + "' ";
        Line += "clicks '" + Folder + "/src/expendtime.exe'";
        FILE* Output = popen(Line.c_str(), "r");
        char Text[256];
        char When[16];
        char How[16];
        double Reading = 0;
        int Read = 0;
        while (Output && std::fgets(Text, sizeof Text, Output))
            if (std::sscanf(Text, "%15s %15s %lf", When, How, &Reading) == 3)
                Readings[std::string(When) + "_" + How].push_back(Reading), ++Read;
        if (!Output || pclose(Output) != 0 || Read == 0) {
            State.SkipWithError(("cannot click through " + Folder + "/tests/win32/win32_probe.exe").c_str());
            return;
        }
        State.SetIterationTime(RawSeconds() - Started);
    }
    for (const auto& [Kind, Values] : Readings)
        ReportSpread(State, Kind + "_minus_1", Values);
}

template <class SleepFunction>
void Overshoot(benchmark::State& State, SleepFunction SleepASecond)
{
    std::vector<double> Overshot;
    for (auto _ : State) {
        const double Before = RawSeconds();
        SleepASecond();
        const double Slept = RawSeconds() - Before;
        Overshot.push_back((Slept - 1.0) * 1e6);
        State.SetIterationTime(Slept);
    }
    ReportSpread(State, "overshoot_us", Overshot);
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
    const std::string Helper = Options.HelperFolder + "/bench_fresh_calibration";
    for (const bool Loaded : {false, true})
        benchmark::RegisterBenchmark(Loaded ? "calibration/fresh process, every core busy" : "calibration/fresh process, idle",
                                     FreshProcesses, Helper, Loaded)
            ->Iterations(Options.Short ? 2 : 9)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    if (!Options.Windows.empty())
        for (const bool Loaded : {false, true})
            benchmark::RegisterBenchmark(Loaded ? "windows calibration/fresh process under Wine, every core busy"
                                                : "windows calibration/fresh process under Wine, idle",
                                         FreshProcesses, Options.Windows + "/bench/bench_fresh_calibration.exe", Loaded)
                ->Iterations(Options.Short ? 2 : 9)
                ->UseManualTime()
                ->Unit(benchmark::kMillisecond);
    if (!Options.Windows.empty())
        benchmark::RegisterBenchmark("windows calibration/sleep 1000 clicked after idle, under Wine", ClickedUnderWine,
                                     Options.Windows)
            ->Iterations(Options.Short ? 1 : 9)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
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
