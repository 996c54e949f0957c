#pragma once

#include <string>

struct BenchOptions {
    bool Short = false;        // one iteration of the slow benchmarks, for CI
    std::string Program;       // the built program, for the start-up benchmark
};

// Each registers its group; a group's figures are printed side by side,
// as ratios to the group's first.
void RegisterCounterPairs(const BenchOptions& Options);
void RegisterCalibration(const BenchOptions& Options);
void RegisterWorkloads(const BenchOptions& Options);
void RegisterStartup(const BenchOptions& Options);
