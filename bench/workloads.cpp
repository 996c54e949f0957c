// The three commands exactly as the window runs them, timed by the meter
// itself: the interval between its two marks, per command and per pass.

#include "Benchmarks.h"
#include "unitAppMain.h"

#include <benchmark/benchmark.h>


namespace {

constexpr double LoopPasses = 10'000'000;

// One calibrated window for all three, made on first use and owned by the
// application object that main keeps.
TForm1& Window()
{
    static TForm1* const Form = NewForm<TForm1>(Application);
    return *Form;
}

void RunCommand(benchmark::State& State, void (TForm1::*Command)(TObject*), double Passes)
{
    TForm1& Form = Window();
    double Ticks = 0;
    for (auto _ : State) {
        (Form.*Command)(nullptr);
        State.SetIterationTime(Form.Meter.Seconds());
        Ticks += static_cast<double>(Form.Meter.StopCount - Form.Meter.StartCount);
    }
    const double Runs = static_cast<double>(State.iterations());
    if (Passes > 0) {
        const double Seconds = Ticks / static_cast<double>(Form.Meter.TicksPerSecond);
        State.counters["ticks_per_pass"] = Ticks / Runs / Passes;
        State.counters["ns_per_pass"] = Seconds / Runs / Passes * 1e9;
    }
}

void ForLoop(benchmark::State& State) { RunCommand(State, &TForm1::Button2Click, LoopPasses); }
void WhileLoop(benchmark::State& State) { RunCommand(State, &TForm1::Button3Click, LoopPasses); }
void SleepASecond(benchmark::State& State) { RunCommand(State, &TForm1::Button1Click, 0); }

}  // namespace

void RegisterWorkloads(const BenchOptions& Options)
{
    benchmark::RegisterBenchmark("workloads/for lool 10000000", ForLoop)
        ->Iterations(Options.Short ? 1 : 20)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("workloads/while loop 10000000", WhileLoop)
        ->Iterations(Options.Short ? 1 : 20)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("workloads/sleep 1000", SleepASecond)
        ->Iterations(Options.Short ? 1 : 3)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
}
