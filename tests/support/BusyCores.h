#pragma once

// Every core this process may run on kept busy, for the tests and
// benchmarks that must hold on a loaded machine (Linux).

#include <cstddef>
#include <sys/types.h>
#include <vector>

// The processors this process may run on, by number: those of its
// affinity (what taskset and nproc go by), no more of them than the
// processor quotas of its control group and of those above it pay for,
// rounded up.
std::vector<int> AllowedProcessors();

// While it lives, one process spinning on each allowed processor, each
// held to its own; they end with it, or with the process that made it if
// that dies first.
class BusyCores {
public:
    BusyCores();
    ~BusyCores();
    BusyCores(const BusyCores&) = delete;
    BusyCores& operator=(const BusyCores&) = delete;

    // The processors kept busy, one spinner each.
    const std::vector<int>& Processors() const { return Busy; }

private:
    std::vector<int> Busy;
    std::vector<pid_t> Spinners;
};
