#pragma once

#include "CounterMark.h"

#include <benchmark/benchmark.h>

#include <string>
#include <sys/types.h>
#include <vector>

struct BenchOptions {
    bool Short = false;        // a run or two of the slow benchmarks, for CI
    std::string Program;       // the built program, for the start-up benchmark
    std::string HelperFolder;  // where the benchmark's own helper programs are
    std::string Windows;       // a Windows build's folder, to measure its programs under Wine
};

// How to start a program: itself, or a Windows program under Wine.
std::vector<std::string> CommandLine(const std::string& Program);

// Each registers its group; a group's figures are printed side by side,
// as ratios to the group's first.
void RegisterCounterPairs(const BenchOptions& Options);
void RegisterCalibration(const BenchOptions& Options);
void RegisterWorkloads(const BenchOptions& Options);
void RegisterStartup(const BenchOptions& Options);
void RegisterFirstPaint(const BenchOptions& Options);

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

long double TicksPerSecondBetween(const CounterMark& First, const CounterMark& Last);
