#pragma once

#include <benchmark/benchmark.h>

#include <string>
#include <sys/types.h>
#include <vector>

struct BenchOptions {
    bool Short = false;        // a run or two of the slow benchmarks, for CI
    std::string Program;       // the built program, for the start-up benchmark
    std::string HelperFolder;  // where the benchmark's own helper programs are
};

// Each registers its group; a group's figures are printed side by side,
// as ratios to the group's first.
void RegisterCounterPairs(const BenchOptions& Options);
void RegisterCalibration(const BenchOptions& Options);
void RegisterWorkloads(const BenchOptions& Options);
void RegisterStartup(const BenchOptions& Options);

// A figure taken once a run, reported as NAME_min, NAME_median and
// NAME_max counters.
void ReportSpread(benchmark::State& State, const std::string& Name, std::vector<double> Values);

// Every core kept busy, by child processes that spin, for as long as it
// lives: a machine as loaded as it gets.
class BusyMachine {
public:
    BusyMachine();
    ~BusyMachine();
    BusyMachine(const BusyMachine&) = delete;
    BusyMachine& operator=(const BusyMachine&) = delete;

private:
    std::vector<pid_t> Spinners;
};

// Where the meter's counter stood at a moment of the raw monotonic clock:
// the middle of the tightest of many counter readings around the clock.
struct CounterMark {
    long double Ticks = 0;
    long double Seconds = 0;
};
CounterMark MarkCounter();
long double TicksPerSecondBetween(const CounterMark& First, const CounterMark& Last);
