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

// The tightest of a few brackets taken one after another. Where every try
// is wide (a counter slow to read), the tightest is kept all the same: its
// middle is still the best estimate, off by at most half its gap.
ClockBracket TightestBracket();

// The ticks in one second of the reference clock between two brackets,
// rounded to the nearest tick and computed exactly. Where either clock
// reading is missing or the clock advanced less than a second (the sleep
// between them guarantees one), the plain count between the two inner
// counter readings.
std::int64_t TicksInOneSecond(const ClockBracket& First, const ClockBracket& Last);
