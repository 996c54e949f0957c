// The meter, held against the system's reference clock (the kernel's raw
// monotonic clock, or Windows' performance counter). A plain program with
// no Qt, so that it builds and runs on every system and processor the
// counter reads: for 32-bit x86 and AArch64 too (scripts/cross-test.sh),
// and for Windows under Wine.

#include "Unitzexpendtime.h"

#include "tests/support/Disturbance.h"
#include "tests/support/PlainTest.h"

#include "vcl/SysUtils.h"
#include "vcl/Windows.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <utility>
#include <vector>

namespace {

// Where the counter stood at a moment of the raw clock, read here on its
// own, not through the meter: the middle of the tightest of many brackets.
struct Mark {
    long double Ticks;
    std::int64_t Nanoseconds;
};

Mark TakeMark()
{
    Mark Best{};
    std::int64_t BestGap = std::numeric_limits<std::int64_t>::max();
    for (int Try = 0; Try < 50; ++Try) {
        const std::int64_t Before = ReadCycleCounter();
        const std::int64_t Now = ClockNanoseconds();
        const std::int64_t After = ReadCycleCounter();
        if (After - Before >= 0 && After - Before < BestGap) {
            BestGap = After - Before;
            Best = {(static_cast<long double>(Before) + static_cast<long double>(After)) / 2, Now};
        }
    }
    return Best;
}

long double RateBetween(const Mark& First, const Mark& Last)
{
    return (Last.Ticks - First.Ticks) * 1e9L / static_cast<long double>(Last.Nanoseconds - First.Nanoseconds);
}

// The meter's calibration against the rate counted here across it. Each
// bracket's gap is tens of nanoseconds when idle and stays well under a
// microsecond on a busy machine: 2e-5 leaves a wide margin.
constexpr long double CalibrationTolerance = 2e-5L;

std::string CalibrationAgainstTheClock(std::int64_t HoldMicroseconds, std::int64_t HoldAtMicroseconds)
{
    ExpendTime Meter;
    Meter.StartCount = 11;
    Meter.StopCount = 22;
    Mark First{};
    std::int64_t WaitBefore = 0;
    std::int64_t Returned = 0;
    // A busy machine may deliver the hold only after the calibration has
    // returned, which then shows nothing of it: such a try is made again.
    for (int Try = 1;; ++Try) {
        First = TakeMark();
        WaitBefore = ProcessorWaitNanoseconds();
        const auto Preemption = Disturbance::Start(HoldAtMicroseconds, HoldMicroseconds);
        Returned = Meter.Calibrate();
        const std::int64_t Calibrated = ClockNanoseconds();
        const std::int64_t Began = Preemption->FirstHoldBegan();
        if (HoldMicroseconds == 0 || (Began != 0 && Began < Calibrated))
            break;
        if (Try == 10)
            return "the hold never came before the calibration returned, in ten tries";
    }
    const std::int64_t Waited = ProcessorWaitNanoseconds() - WaitBefore;
    const Mark Last = TakeMark();
    const long double Took = static_cast<long double>(Last.Nanoseconds - First.Nanoseconds) / 1e9L;
    const long double Error = static_cast<long double>(Meter.TicksPerSecond) / RateBetween(First, Last) - 1;
    if (Returned != Meter.TicksPerSecond)
        return "returned a count it did not keep";
    if (Meter.StartCount != 11 || Meter.StopCount != 22)
        return "changed the measurement's counts";
    // The sleep lasts a second and a little; a sleep half as long again
    // is a fault, however long a busy machine kept the thread waiting for
    // a processor.
    const long double Expected =
        std::max(1.0L, static_cast<long double>(HoldAtMicroseconds + HoldMicroseconds) / 1e6L);
    const long double Own = Took - static_cast<long double>(Waited) / 1e9L;
    if (Took < Expected || Own > Expected + 0.4L)
        return Text("took %.6Lf s, %.6Lf s of it not waiting for a processor, not about %.3Lf s", Took, Own,
                    Expected);
    if (Error < -CalibrationTolerance || Error > CalibrationTolerance)
        return Text("%lld ticks per second, %.3Le off the rate counted across it (%.3Lf s)",
                    static_cast<long long>(Meter.TicksPerSecond), Error, Took);
    return {};
}

// Readings handed to the calibration instead of the system's: the tries'
// brackets in the order they are to be read, those before the sleep and
// then those after it. It notes where the sleep came and whether the
// calibration read beyond the script.
class ScriptedReadings {
public:
    explicit ScriptedReadings(std::vector<ClockBracket> Tries) : Tries(std::move(Tries)) {}

    std::int64_t Counter()
    {
        if (Next >= Tries.size()) {
            ReadBeyond = true;
            return 0;
        }
        InsideTry = !InsideTry;
        return InsideTry ? Tries[Next].TicksBefore : Tries[Next++].TicksAfter;
    }
    bool Clock(std::int64_t& Nanoseconds)
    {
        if (Next >= Tries.size()) {
            ReadBeyond = true;
            return false;
        }
        Nanoseconds = Tries[Next].Nanoseconds;
        return Tries[Next].ClockRead;
    }
    void Sleep(std::uint32_t Milliseconds)
    {
        SleptAfter = Next;
        SleptFor = Milliseconds;
    }

    std::vector<ClockBracket> Tries;
    std::size_t Next = 0;
    bool InsideTry = false;
    bool ReadBeyond = false;
    std::size_t SleptAfter = 0;
    std::uint32_t SleptFor = 0;
};

// A counter of 3 ticks a nanosecond. A tight try: its middle is where the
// counter stood when the clock read Nanoseconds, its gap 20 ticks (or the
// gap given).
ClockBracket Tight(std::int64_t Nanoseconds, std::int64_t Gap = 20)
{
    return {3 * Nanoseconds - Gap / 2, Nanoseconds, 3 * Nanoseconds + Gap / 2, true};
}

// A try 40 ticks wide whose middle is 15 ticks late, as a wide try may be.
ClockBracket Loose(std::int64_t Nanoseconds)
{
    return {3 * Nanoseconds - 5, Nanoseconds, 3 * Nanoseconds + 35, true};
}

std::string ExactlyEqual(double Actual, double Expected)
{
    if (std::memcmp(&Actual, &Expected, sizeof Actual) == 0)
        return {};
    return Text("%.17g, not %.17g", Actual, Expected);
}

constexpr std::int64_t Max = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t Min = std::numeric_limits<std::int64_t>::min();
constexpr std::int64_t Second = 1'000'000'000;

struct SecondsRow {
    const char* Name;
    std::int64_t TicksPerSecond, StartCount, StopCount;
    double Seconds;
};
const SecondsRow SecondsRows[] = {
    {"half a second", 2'000'000'000, 5'000'000'000, 6'000'000'000, 0.5},
    // Start taken again without a Stop: the older Stop is the smaller count.
    {"stop before start is negative", 1'000'000, 3'000'000, 1'000'000, -2.0},
    {"counts wrap around 2^63", 4, Max, Min, 0.25},
    {"counts read as negative", 1000, -1500, -500, 1.0},
    // Both beyond 2^53: converted to double first, the counts would
    // round and the quotient end two units off in its last place.
    {"exact beyond 2^53", 8951128085, 0, 4386704472579608934, 490072807.68674296},
    // A third: the quotient of the exact counts, not of rounded ones.
    {"exact third beyond 2^53", 3, 0, 9007199254740993, 3002399751580331.0},
};

struct RaisesRow {
    const char* Name;
    std::int64_t StopCount;
    const char* Message;
};
const RaisesRow RaisesRows[] = {
    {"an interval", 100, "Floating point division by zero"},
    {"no interval", 0, "Invalid floating point operation"},
};

struct ScaleRow {
    const char* Name;
    ClockBracket First, Last;
    std::int64_t TicksPerSecond;
};
const ScaleRow ScaleRows[] = {
    // Middles 2,000,000,000.5 ticks apart over 1.5 s: 1,333,333,333.67.
    {"rounds to the nearest tick", {0, 0, 1, true}, {2'000'000'000, 1'500'000'000, 2'000'000'002, true},
     1'333'333'334},
    // Nearly 2^62 ticks: the product is far beyond 64 bits.
    {"exact far beyond 64-bit products", {0, 0, 0, true},
     {4611686018427387903, 1'999'999'999, 4611686018427387903, true}, 2305843010366615457},
    {"counts wrap around 2^64", {Max - 9, 0, Max - 9, true}, {Min + 2'999'999'990, 1'000'000'000,
                                                                Min + 2'999'999'990, true}, 3'000'000'000},
    {"a counter going backwards", {5'000'000'000, 0, 5'000'000'000, true}, {0, 2'000'000'000, 0, true},
     -2'500'000'000},
    // No clock reading, or less than a second of it: the plain count
    // between the inner readings.
    {"no clock at the start", {0, 0, 10, false}, {1010, 2'000'000'000, 1030, true}, 1000},
    {"no clock at the end", {0, 0, 10, true}, {1010, 0, 1030, false}, 1000},
    {"clock short of a second", {0, 0, 10, true}, {1010, 999'999'999, 1030, true}, 1000},
};

// The calibration handed scripted readings: which try of each end it
// must keep, and what it makes of them. The counter runs at exactly 3
// ticks a nanosecond wherever the script is true to it.
struct CalibrationRow {
    const char* Name;
    std::vector<ClockBracket> BeforeSleep, AfterSleep;
    std::int64_t TicksPerSecond;
};
const CalibrationRow CalibrationRows[] = {
    // A first call's binding: the counter's second reading comes 3000
    // ticks late, and the middle with it.
    {"a slow first try is not kept",
     {{290, 100, 3310, true}, Tight(2000), Tight(3000), Tight(4000), Tight(5000)},
     {Tight(Second + 11000), Tight(Second + 12000), Tight(Second + 13000), Tight(Second + 14000), Tight(Second + 15000)},
     3 * Second},
    {"the tightest try, neither the first nor the last",
     {Loose(1000), Loose(2000), Tight(3000, 10), Loose(4000), Loose(5000)},
     {Loose(Second + 11000), Loose(Second + 12000), Loose(Second + 13000), Loose(Second + 14000),
      Tight(Second + 15000, 10)},
     3 * Second},
    // The thread moved to a core whose counter is behind: the gap is
    // negative, and the widest of all, however small it is signed.
    {"a negative gap counts as the widest",
     {Tight(1000), {3 * 2000 + 5000, 2000, 3 * 2000 + 1000, true}, Tight(3000), Tight(4000), Tight(5000)},
     {Tight(Second + 11000), Tight(Second + 12000), {3 * (Second + 13000) - 1, Second + 13000, 3 * (Second + 13000) - 9000, true},
      Tight(Second + 14000), Tight(Second + 15000)},
     3 * Second},
    // No clock to read: no more tries, and the plain count from the
    // first end's second reading to the second end's first.
    {"a failing clock ends the tries: the plain count",
     {{100, 0, 110, false}},
     {{3 * Second + 100, 0, 3 * Second + 120, false}},
     3 * Second - 10},
    {"a clock failing after the sleep: the plain count",
     {Tight(1000), Tight(2000), Tight(3000), Tight(4000), Tight(5000)},
     {{3 * Second + 100, 0, 3 * Second + 120, false}},
     3 * Second + 100 - 3010},
};

// The meter on the system's own counter and clock.
void MeterOnTheSystemsCounter()
{
    // A late end, a held thread or a suspended process must not count: the
    // second case holds the thread just as the sleep would end, so that it
    // ends 150 ms late; the third holds it in the middle of the sleep.
    Case("calibration counts one second of the raw clock", [] { return CalibrationAgainstTheClock(0, 0); });
    Case("calibration whose sleep ends late", [] { return CalibrationAgainstTheClock(150'000, 995'000); });
    Case("calibration held during its sleep", [] { return CalibrationAgainstTheClock(300'000, 200'000); });

    Case("a second after calibration reads one", [] {
        ExpendTime Meter;
        Meter.Calibrate();
        const std::int64_t WaitBefore = ProcessorWaitNanoseconds();
        const std::int64_t Before = ClockNanoseconds();
        Meter.Start();
        Sleep(1000);
        Meter.Stop();
        const double Slept = static_cast<double>(ClockNanoseconds() - Before) / 1e9;
        const double Waited = static_cast<double>(ProcessorWaitNanoseconds() - WaitBefore) / 1e9;
        const double Seconds = Meter.Seconds();
        if (Slept < 1.0 || Slept - Waited > 1.4)
            return Text("Sleep(1000) took %.6f s, %.6f s of it waiting for a processor", Slept, Waited);
        // The sleep is never shorter than a second, nor longer than the
        // clock saw around it, to within what the calibration may be off.
        const double Tolerance = static_cast<double>(CalibrationTolerance);
        if (Seconds < 1.0 - Tolerance || Seconds > Slept * (1 + Tolerance))
            return Text("read %.9f s of a sleep the clock says took %.9f s", Seconds, Slept);
        return std::string();
    });
}

void SecondsFromCounts()
{
    for (const SecondsRow& Row : SecondsRows)
        Case(std::string("Seconds: ") + Row.Name, [&Row] {
            ExpendTime Meter;
            Meter.TicksPerSecond = Row.TicksPerSecond;
            Meter.StartCount = Row.StartCount;
            Meter.StopCount = Row.StopCount;
            return ExactlyEqual(Meter.Seconds(), Row.Seconds);
        });

    for (const RaisesRow& Row : RaisesRows)
        Case(std::string("Seconds before calibration raises: ") + Row.Name, [&Row] {
            ExpendTime Meter;
            Meter.StopCount = Row.StopCount;
            try {
                Meter.Seconds();
            } catch (const EMathError& E) {
                return std::strcmp(E.Message.c_str(), Row.Message) == 0 ? std::string()
                                                                         : "raised \"" + std::string(E.Message.c_str()) + "\"";
            }
            return std::string("divided by zero without raising");
        });
}

void TicksInOneSecondFromEnds()
{
    for (const ScaleRow& Row : ScaleRows)
        Case(std::string("ticks in one second: ") + Row.Name, [&Row] {
            const std::int64_t Ticks = TicksInOneSecond(Row.First, Row.Last);
            return Ticks == Row.TicksPerSecond ? std::string()
                                               : Text("%lld, not %lld", static_cast<long long>(Ticks),
                                                      static_cast<long long>(Row.TicksPerSecond));
        });
}

void CalibrationWithScriptedReadings()
{
    for (const CalibrationRow& Row : CalibrationRows)
        Case(std::string("calibration with scripted readings: ") + Row.Name, [&Row] {
            std::vector<ClockBracket> Tries = Row.BeforeSleep;
            Tries.insert(Tries.end(), Row.AfterSleep.begin(), Row.AfterSleep.end());
            ScriptedReadings Read(Tries);
            const std::int64_t Ticks = CalibrateWith(Read);
            if (Read.ReadBeyond || Read.Next != Tries.size())
                return Text("read %zu of the %zu tries%s", Read.Next, Tries.size(), Read.ReadBeyond ? " and beyond" : "");
            if (Read.SleptAfter != Row.BeforeSleep.size() || Read.SleptFor != 1000)
                return Text("slept %u ms after %zu tries, not 1000 ms after %zu", Read.SleptFor, Read.SleptAfter,
                            Row.BeforeSleep.size());
            return Ticks == Row.TicksPerSecond ? std::string()
                                               : Text("%lld ticks per second, not %lld", static_cast<long long>(Ticks),
                                                      static_cast<long long>(Row.TicksPerSecond));
        });
}

void SleepAgainstTheClock()
{
    for (const int Milliseconds : {0, 1, 30})
        Case(Text("Sleep(%d) never ends early", Milliseconds), [Milliseconds] {
            const std::int64_t Before = ClockNanoseconds();
            Sleep(static_cast<std::uint32_t>(Milliseconds));
            const std::int64_t Slept = ClockNanoseconds() - Before;
            return Slept >= std::int64_t{Milliseconds} * 1'000'000 ? std::string()
                                                                   : Text("slept %lld ns", static_cast<long long>(Slept));
        });

    Case("Sleep outlasts interruptions", [] {
        const std::int64_t Before = ClockNanoseconds();
        {
            const auto EveryFiveMilliseconds = Disturbance::Start(5000, 0, 5000);
            Sleep(100);
        }
        const std::int64_t Slept = ClockNanoseconds() - Before;
        return Slept >= 100'000'000 ? std::string() : Text("slept %lld ns", static_cast<long long>(Slept));
    });

    // The kernel wakes a sleeper 50 µs or more late (its timer slack); the
    // sleep waits out its last stretch against the clock so as to end
    // within a few clock readings of the deadline. A busy machine may keep
    // the woken thread waiting for a processor: that wait is not the
    // sleep's, and the best of twenty is taken.
    Case("Sleep ends close to its deadline", [] {
        std::int64_t Closest = std::numeric_limits<std::int64_t>::max();
        for (int Run = 0; Run < 20; ++Run) {
            const std::int64_t WaitBefore = ProcessorWaitNanoseconds();
            const std::int64_t Before = ClockNanoseconds();
            Sleep(3);
            const std::int64_t Late = ClockNanoseconds() - Before - 3'000'000;
            Closest = std::min(Closest, Late - (ProcessorWaitNanoseconds() - WaitBefore));
        }
        return Closest < 20'000 ? std::string()
                                : Text("at best %lld ns late", static_cast<long long>(Closest));
    });
}

}  // namespace

int main()
{
    MeterOnTheSystemsCounter();
    SecondsFromCounts();
    TicksInOneSecondFromEnds();
    CalibrationWithScriptedReadings();
    SleepAgainstTheClock();
    return Finish();
}
