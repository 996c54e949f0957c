/*
 * Helpers for the benchmarks: they condense samples into counters, keep the cores busy for as long
 * as an object lives, turn two counter marks into a rate and choose how a program is started.
 */
#include "Benchmarks.h"

#include <algorithm>
#include <csignal>
#include <limits>
#include <sys/wait.h>
#include <unistd.h>

void ReportSpread(benchmark::State& State, const std::string& Name, std::vector<double> Values)
{
    if (Values.empty())
        return;
    std::sort(Values.begin(), Values.end());
    const std::size_t Middle = Values.size() / 2;
    // An even count takes the mean of the two middle values: sorted 1, 2, 4, 9 give (2 + 4) / 2 =
    // 3.
    const double Median = Values.size() % 2 ? Values[Middle] : (Values[Middle - 1] + Values[Middle]) / 2;
    State.counters[Name + "_min"] = Values.front();
    State.counters[Name + "_median"] = Median;
    State.counters[Name + "_max"] = Values.back();
}

BusyMachine::BusyMachine()
{
    const long Cores = sysconf(_SC_NPROCESSORS_ONLN);
    for (long Core = 0; Core < Cores; ++Core) {
        const pid_t Spinner = fork();
        // The child stays in this loop until it is killed, so it never returns into the benchmark.
        if (Spinner == 0) {
            volatile unsigned long Spin = 0;
            for (;;)
                Spin = Spin + 1;
        }
        if (Spinner > 0)
            Spinners.push_back(Spinner);
    }
    // Let every spinner reach its core before anything is measured.
    usleep(200'000);
}

BusyMachine::~BusyMachine()
{
    for (const pid_t Spinner : Spinners)
        kill(Spinner, SIGKILL);
    // Reaping waits until all are signalled, and leaves no zombies.
    for (const pid_t Spinner : Spinners)
        waitpid(Spinner, nullptr, 0);
}

long double TicksPerSecondBetween(const CounterMark& First, const CounterMark& Last)
{
    return (Last.Ticks - First.Ticks) / (Last.Seconds - First.Seconds);
}

std::vector<std::string> CommandLine(const std::string& Program)
{
    if (Program.size() > 4 && Program.compare(Program.size() - 4, 4, ".exe") == 0)
        return {"wine", Program};
    return {Program};
}
