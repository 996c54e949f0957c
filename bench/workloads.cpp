// The three commands exactly as the window runs them, timed by the meter
// itself: the interval between its two marks, per command and per pass.
// The handlers are the program's own build (the same objects, its loops in
// the same place in their 64-byte lines), idle and with every core busy.

#include "Benchmarks.h"
#include "unitAppMain.h"

#include <benchmark/benchmark.h>

#include <optional>
#include <string>
#include <vector>

namespace {

constexpr double LoopPasses = 10'000'000;

// One calibrated window for all three, made on first use and owned by the
// application object that main keeps.
TForm1& Window()
{
    static TForm1* const Form = NewForm<TForm1>(*Application);
    return *Form;
}

void RunCommand(benchmark::State& State, void (TForm1::*Command)(TObject*), double Passes, bool Loaded)
{
    TForm1& Form = Window();
    std::optional<BusyMachine> Load;
    if (Loaded)
        Load.emplace();
    std::vector<double> NanosecondsPerPass, TicksPerPass, ReadingsMinusOne;
    for (auto _ : State) {
        (Form.*Command)(nullptr);
        const double Measured = Form.Meter.Seconds();
        State.SetIterationTime(Measured);
        const auto Ticks = static_cast<double>(Form.Meter.StopCount - Form.Meter.StartCount);
        NanosecondsPerPass.push_back(Measured / Passes * 1e9);
        TicksPerPass.push_back(Ticks / Passes);
        ReadingsMinusOne.push_back(Measured - 1);
    }
    if (Passes > 1) {
        ReportSpread(State, "ns_per_pass", NanosecondsPerPass);
        ReportSpread(State, "ticks_per_pass", TicksPerPass);
    } else {
        ReportSpread(State, "reading_minus_1", ReadingsMinusOne);
    }
}

}  // namespace

void RegisterWorkloads(const BenchOptions& Options)
{
    const struct {
        const char* Name;
        void (TForm1::*Command)(TObject*);
        double Passes;
        int Runs;
    } Commands[] = {
        {"for lool 10000000", &TForm1::Button2Click, LoopPasses, Options.Short ? 1 : 20},
        {"while loop 10000000", &TForm1::Button3Click, LoopPasses, Options.Short ? 1 : 20},
        {"sleep 1000", &TForm1::Button1Click, 1, Options.Short ? 1 : 5},
    };
    for (const bool Loaded : {false, true})
        for (const auto& C : Commands)
            benchmark::RegisterBenchmark(
                (std::string("workloads/") + C.Name + (Loaded ? ", every core busy" : "")).c_str(),
                [C, Loaded](benchmark::State& State) { RunCommand(State, C.Command, C.Passes, Loaded); })
                ->Iterations(C.Runs)
                ->UseManualTime()
                ->Unit(benchmark::kMillisecond);
}
