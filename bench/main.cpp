// Measures what the program's figures rest on: the meter's own cost, the
// calibration's accuracy, the workloads as the handlers run them, and the
// program's start-up.
//
//   bench_expendtime [--short] [--program PATH] [--windows FOLDER] [Google Benchmark options]
//
// With --windows, also the Windows build in FOLDER under Wine (its fresh
// calibrations and its start-up beside a bare Win32 window), on the X
// display and Wine prefix of the environment (scripts/windows.sh).
//
// Exits with status 1 when any benchmark failed.

#include "Benchmarks.h"

#include "vcl/Forms.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace {

// Prints Google Benchmark's usual lines, and keeps each run so that every
// group can be shown again as ratios once all have run.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& Runs) override
    {
        ConsoleReporter::ReportRuns(Runs);
        for (const Run& R : Runs) {
            Failed |= R.error_occurred;
            if (!R.error_occurred && R.run_type == Run::RT_Iteration)
                Kept.push_back(R);
        }
    }

    // Whether any benchmark failed: the run then fails too.
    bool AnyFailed() const { return Failed; }

    void PrintRatios() const
    {
        std::map<std::string, std::vector<const Run*>> Groups;
        std::vector<std::string> Order;
        for (const Run& R : Kept) {
            const std::string Name = R.benchmark_name();
            const std::string Group = Name.substr(0, Name.find('/'));
            if (!Groups.count(Group))
                Order.push_back(Group);
            Groups[Group].push_back(&R);
        }
        for (const std::string& Group : Order) {
            const std::vector<const Run*>& Runs = Groups[Group];
            const double Baseline = Runs.front()->GetAdjustedRealTime();
            std::printf("\n%s (time per iteration; ratio to %s)\n", Group.c_str(),
                        Runs.front()->benchmark_name().c_str());
            for (const Run* R : Runs) {
                const double Time = R->GetAdjustedRealTime();
                std::printf("  %-46s %14.3f %-2s %8.3fx", R->benchmark_name().c_str(), Time,
                            benchmark::GetTimeUnitString(R->time_unit), Baseline > 0 ? Time / Baseline : 0.0);
                for (const auto& [Name, Counter] : R->counters)
                    std::printf("  %s=%.9g", Name.c_str(), Counter.value);
                std::printf("\n");
            }
        }
    }

private:
    std::vector<Run> Kept;
    bool Failed = false;
};

}  // namespace

int main(int argc, char** argv)
{
    BenchOptions Options;
    std::vector<char*> Passed{argv[0]};
    for (int Index = 1; Index < argc; ++Index) {
        if (std::strcmp(argv[Index], "--short") == 0)
            Options.Short = true;
        else if (std::strcmp(argv[Index], "--program") == 0 && Index + 1 < argc)
            Options.Program = argv[++Index];
        else if (std::strcmp(argv[Index], "--windows") == 0 && Index + 1 < argc)
            Options.Windows = argv[++Index];
        else
            Passed.push_back(argv[Index]);
    }
    // The helper programs are built beside this one.
    const std::string Self = std::filesystem::read_symlink("/proc/self/exe").string();
    Options.HelperFolder = Self.substr(0, Self.rfind('/'));
    int PassedCount = static_cast<int>(Passed.size());
    Passed.push_back(nullptr);
    benchmark::Initialize(&PassedCount, Passed.data());
    if (benchmark::ReportUnrecognizedArguments(PassedCount, Passed.data()))
        return 1;

    // The workloads run in a real window, headless.
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    int ApplicationArgc = 1;
    TApplication BenchApplication(ApplicationArgc, argv);
    BenchApplication.Initialize();

    RegisterCounterPairs(Options);
    RegisterCalibration(Options);
    RegisterWorkloads(Options);
    RegisterStartup(Options);
    RegisterFirstPaint(Options);

    RatioReporter Reporter;
    benchmark::RunSpecifiedBenchmarks(&Reporter);
    Reporter.PrintRatios();
    benchmark::Shutdown();
    if (Reporter.AnyFailed()) {
        std::fprintf(stderr, "bench_expendtime: a benchmark failed\n");
        return 1;
    }
    return 0;
}
