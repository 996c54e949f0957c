#include "Benchmarks.h"

#include <algorithm>
#include <limits>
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
    // Let every spinner reach its core before anything is measured.
    usleep(200'000);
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
