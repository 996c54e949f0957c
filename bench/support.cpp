#include "Benchmarks.h"

#include "vcl/CycleCounter.h"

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
    for (const pid_t Spinner : Spinners)
        waitpid(Spinner, nullptr, 0);
}

CounterMark MarkCounter()
{
    CounterMark Best;
    std::int64_t BestGap = std::numeric_limits<std::int64_t>::max();
    for (int Try = 0; Try < 1000; ++Try) {
        const std::int64_t Before = ReadCycleCounter();
        std::int64_t Nanoseconds = 0;
        ReadReferenceClock(Nanoseconds);
        const std::int64_t After = ReadCycleCounter();
        if (After - Before >= 0 && After - Before < BestGap) {
            BestGap = After - Before;
            Best = {(static_cast<long double>(Before) + static_cast<long double>(After)) / 2,
                    static_cast<long double>(Nanoseconds) / 1e9L};
        }
    }
    return Best;
}

long double TicksPerSecondBetween(const CounterMark& First, const CounterMark& Last)
{
    return (Last.Ticks - First.Ticks) / (Last.Seconds - First.Seconds);
}
