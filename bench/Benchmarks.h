#pragma once

#include "CounterMark.h"
#include "tests/support/BusyCores.h"

#include <benchmark/benchmark.h>

#include <string>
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

// Every core the benchmark may run on kept busy (BusyCores), for as long
// as it lives, each spinner at work before anything is measured: a machine
// as loaded as it gets.
class BusyMachine {
public:
    BusyMachine();

private:
    BusyCores Spinning;
};

long double TicksPerSecondBetween(const CounterMark& First, const CounterMark& Last);
