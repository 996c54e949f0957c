// From starting the program to its window on the screen, on the X display
// the benchmark runs on: our own cost beyond the one-second calibration and
// the process's peak memory, beside those of a bare Qt window that waits
// the same second, and of a minimal one that does not size its labels.

#include "Benchmarks.h"
#include "Launch.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr double CalibrationSeconds = 1.0;

// The process's peak resident memory, in kibibytes.
double PeakMemoryKiB(pid_t Process)
{
    std::ifstream StatusFile("/proc/" + std::to_string(Process) + "/status");
    std::string Line;
    while (std::getline(StatusFile, Line))
        if (Line.rfind("VmHWM:", 0) == 0)
            return std::atof(Line.c_str() + 6);
    return 0;
}

struct Launch {
    double Seconds = 0;         // from starting it to its window mapped
    double PeakMemoryMiB = 0;   // its peak resident memory by then
    const char* Fault = nullptr;
};

// Starts the program, waits for its window, closes it as a window manager
// would and checks that it ended with status 0.
Launch LaunchOnce(Display* X, const Command& Launched)
{
    Launch Result;
    StartedProgram Program(Launched);
    if (!Program.Running()) {
        Result.Fault = "cannot start the program";
        return Result;
    }
    const Window Shown = WaitForMappedWindow(X, Program.StartedAt() + 30);
    Result.Seconds = MonotonicSeconds() - Program.StartedAt();
    if (!Shown) {
        Result.Fault = "the window did not appear";
        return Result;
    }
    Result.PeakMemoryMiB = PeakMemoryKiB(Program.Id()) / 1024;
    if (!Program.CloseAndEnd(X, Shown))
        Result.Fault = "the program did not end with status 0";
    return Result;
}

// The program, the bare window and the minimal window (where there is
// one) started by turns, each round in another order from the last, so
// that a drift of the machine falls on all of them.
void StartUp(benchmark::State& State, const Command& Program, const Command& Bare, const Command& Minimal)
{
    Display* X = BenchmarkDisplay();
    if (!X) {
        State.SkipWithError("no X display (run it through scripts/bench.sh)");
        return;
    }
    const Command* Commands[] = {&Program, &Bare, &Minimal};
    const int Kinds = Minimal.Program.empty() ? 2 : 3;
    std::vector<double> Cost[3], Memory[3], CostRatio, MinimalCostRatio, MemoryRatio;
    int Round = 0;
    for (auto _ : State) {
        Launch Launched[3];
        for (int Turn = 0; Turn < Kinds; ++Turn) {
            const int Which = (Round + Turn) % Kinds;
            Launched[Which] = LaunchOnce(X, *Commands[Which]);
        }
        ++Round;
        const char* Fault = nullptr;
        for (const Launch& L : Launched)
            Fault = Fault ? Fault : L.Fault;
        if (Fault) {
            State.SkipWithError(Fault);
            break;
        }
        State.SetIterationTime(Launched[0].Seconds);
        for (int Which = 0; Which < Kinds; ++Which) {
            Cost[Which].push_back((Launched[Which].Seconds - CalibrationSeconds) * 1e3);
            Memory[Which].push_back(Launched[Which].PeakMemoryMiB);
        }
        CostRatio.push_back(Cost[0].back() / Cost[1].back());
        if (Kinds == 3)
            MinimalCostRatio.push_back(Cost[0].back() / Cost[2].back());
        MemoryRatio.push_back(Memory[0].back() / Memory[1].back());
    }
    ReportSpread(State, "own_cost_ms", Cost[0]);
    ReportSpread(State, "bare_cost_ms", Cost[1]);
    ReportSpread(State, "minimal_cost_ms", Cost[2]);
    ReportSpread(State, "cost_ratio", CostRatio);
    ReportSpread(State, "minimal_cost_ratio", MinimalCostRatio);
    ReportSpread(State, "peak_memory_MiB", Memory[0]);
    ReportSpread(State, "bare_peak_memory_MiB", Memory[1]);
    ReportSpread(State, "memory_ratio", MemoryRatio);
}

}  // namespace

void RegisterStartup(const BenchOptions& Options)
{
    if (!Options.Program.empty()) {
        const std::string Window = Options.HelperFolder + "/bench_bare_window";
        benchmark::RegisterBenchmark("startup/program beside a bare and a minimal Qt window", StartUp,
                                     Command{Options.Program, {}}, Command{Window, {}},
                                     Command{Window, "--fixed-sizes"})
            ->Iterations(Options.Short ? 1 : 9)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    }
    // The Windows program beside the bare Win32 window, both under Wine;
    // there is no minimal one to add.
    if (!Options.Windows.empty())
        benchmark::RegisterBenchmark("windows startup/program beside a bare Win32 window under Wine", StartUp,
                                     Command{Options.Windows + "/src/expendtime.exe", {}},
                                     Command{Options.Windows + "/bench/bench_bare_window.exe", {}}, Command{})
            ->Iterations(Options.Short ? 1 : 9)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
}
