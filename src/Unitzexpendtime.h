#pragma once

#include "vcl/CycleCounter.h"

#include <cstdint>

// Times short intervals with the processor's tick counter. Calibrate once
// (it sleeps a second), then bracket the work with Start and Stop and read
// Seconds.
class ExpendTime {
public:
    std::int64_t TicksPerSecond = 0;
    std::int64_t StartCount = 0;
    std::int64_t StopCount = 0;

    // The counter's ticks in one second of the reference clock, counted
    // across Sleep(1000).
    std::int64_t Calibrate();

    // A reading and a store each, inlined into the code they bracket.
    [[gnu::always_inline]] void Start() { StartCount = ReadCycleCounter(); }
    [[gnu::always_inline]] void Stop() { StopCount = ReadCycleCounter(); }

    // Raises EZeroDivide (EInvalidOp for an empty interval) when the meter
    // has not been calibrated.
    double Seconds() const;
};

// A reading of the reference clock between two counter readings: the
// counter stood at their middle, to within half their gap, when the clock
// was read.
struct ClockBracket {
    std::int64_t TicksBefore = 0;
    std::int64_t Nanoseconds = 0;
    std::int64_t TicksAfter = 0;
    bool ClockRead = false;
};

// Counts wrap around; their difference is taken modulo 2^64.
inline std::int64_t TickDifference(std::int64_t Later, std::int64_t Earlier)
{
    return static_cast<std::int64_t>(static_cast<std::uint64_t>(Later) - static_cast<std::uint64_t>(Earlier));
}

// Enough tries that one of them escapes a preemption, a page fault or a
// first call's binding, few enough to cost only microseconds.
inline constexpr int BracketTries = 5;

// The tightest of a few brackets taken one after another, read through
// Read: Read.Counter() gives a counter reading, Read.Clock(Nanoseconds)
// the reference clock's, false where it cannot be read. The meter reads
// the system's; a test hands it a script. A failed clock reading ends the
// tries with that bracket. Where every try is wide (a counter slow to
// read), the tightest is kept all the same: its middle is still the best
// estimate, off by at most half its gap.
template <class Readings>
ClockBracket TightestBracket(Readings& Read)
{
    // A gap that came out negative (the thread moved to a core whose
    // counter is behind) counts as the widest.
    const auto Gap = [](const ClockBracket& B) {
        return static_cast<std::uint64_t>(TickDifference(B.TicksAfter, B.TicksBefore));
    };
    ClockBracket Best;
    for (int Try = 0; Try < BracketTries; ++Try) {
        ClockBracket Bracket;
        Bracket.TicksBefore = Read.Counter();
        Bracket.ClockRead = Read.Clock(Bracket.Nanoseconds);
        Bracket.TicksAfter = Read.Counter();
        if (!Bracket.ClockRead)
            return Bracket;
        if (Try == 0 || Gap(Bracket) < Gap(Best))
            Best = Bracket;
    }
    return Best;
}

// The ticks in one second of the reference clock between two brackets,
// rounded to the nearest tick and computed exactly. Where either clock
// reading is missing or the clock advanced less than a second (the sleep
// between them guarantees one), the plain count between the two inner
// counter readings.
std::int64_t TicksInOneSecond(const ClockBracket& First, const ClockBracket& Last);

// The calibration, with its readings and its one-second sleep
// (Read.Sleep(1000)) through Read: the ticks in one second of the
// reference clock between the tightest brackets before and after the
// sleep.
template <class Readings>
std::int64_t CalibrateWith(Readings& Read)
{
    const ClockBracket Before = TightestBracket(Read);
    Read.Sleep(1000);
    const ClockBracket After = TightestBracket(Read);
    return TicksInOneSecond(Before, After);
}
