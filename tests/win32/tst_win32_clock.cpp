// The Windows clocks at performance-counter rates other than the 10 MHz
// of Wine and of current Windows, which always has a whole number of
// nanoseconds per count: older Windows ran the counter from the ACPI power
// management timer, the HPET or the processor's own clock. The rate is
// forced after Windows' own has been read, so that the counter keeps
// running as it does and is only read as if it ran at the forced rate.

#include "tests/support/PlainTest.h"

#include "vcl/Windows.h"

#include <cstdint>

namespace {

struct ForcedRate {
    std::int64_t CountsPerSecond;
    const char* Source;
};

const ForcedRate Rates[] = {
    {10'000'000, "Wine and current Windows"},
    {3'579'545, "the ACPI power management timer"},
    {14'318'180, "the HPET"},
    {2'445'414'000, "a processor's clock"},
};

void Force(std::int64_t CountsPerSecond)
{
    KnownPerformanceCounterRate = PerformanceCounterRateOf(CountsPerSecond);
}

// A count at the forced rate in nanoseconds, to well under one: the
// extended precision's 64 bits hold the product of any count this machine
// reaches and a billion to a few parts in 1e19.
long double Nanoseconds(std::int64_t Count, std::int64_t CountsPerSecond)
{
    return static_cast<long double>(Count) * 1e9L / static_cast<long double>(CountsPerSecond);
}

}  // namespace

int main()
{
    // Windows' own rate read first, so that it is not read over the forced one.
    const std::int64_t TrueRate = PerformanceCounter().CountsPerSecond;
    for (const ForcedRate& Rate : Rates) {
        const std::int64_t PerSecond = Rate.CountsPerSecond;
        Case(Text("the reference clock reads the counter at %lld counts a second (%s)", (long long)PerSecond,
                  Rate.Source),
             [&] {
                 Force(PerSecond);
                 const std::int64_t Before = SleepClockNow();
                 std::int64_t Read = 0;
                 const bool Readable = ReadReferenceClock(Read);
                 const std::int64_t After = SleepClockNow();
                 if (!Readable)
                     return std::string("the reference clock could not be read");
                 // Whole nanoseconds, rounded down.
                 const long double Earliest = Nanoseconds(Before, PerSecond) - 1;
                 const long double Latest = Nanoseconds(After, PerSecond);
                 return Read >= Earliest && Read <= Latest
                            ? std::string()
                            : Text("%lld ns, not between %.0Lf and %.0Lf", (long long)Read, Earliest, Latest);
             });
        // A processor's rate, read off a 10 MHz counter, would stretch a
        // sleep 245 times.
        if (PerSecond > 2 * TrueRate)
            continue;
        Case(Text("a sleep waits its time at %lld counts a second", (long long)PerSecond), [&] {
            Force(PerSecond);
            const std::int64_t Before = SleepClockNow();
            Sleep(250);
            const std::int64_t Slept = SleepClockNow() - Before;
            // Never shorter; longer only as much as a busy machine makes it.
            const std::int64_t Least = PerSecond / 4;
            return Slept >= Least && Slept < Least + 2 * TrueRate
                       ? std::string()
                       : Text("%lld counts, at least %lld asked", (long long)Slept, (long long)Least);
        });
    }
    Force(TrueRate);
    return Finish();
}
