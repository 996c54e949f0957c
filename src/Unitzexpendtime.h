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

    std::int64_t Calibrate();

    // A reading and a store each, inlined into the code they bracket.
    [[gnu::always_inline]] void Start() { StartCount = ReadCycleCounter(); }
    [[gnu::always_inline]] void Stop() { StopCount = ReadCycleCounter(); }

    // Raises EZeroDivide (EInvalidOp for an empty interval) when the meter
    // has not been calibrated.
    double Seconds() const;
};
