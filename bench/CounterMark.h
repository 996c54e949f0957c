#pragma once

#include "vcl/CycleCounter.h"

#include <cstdint>
#include <limits>

// Where the meter's counter stood at a moment of the reference clock (the
// raw monotonic clock, or QPC on Windows): the middle of the tightest of
// many counter readings around the clock.
struct CounterMark {
    long double Ticks = 0;
    long double Seconds = 0;
};

inline CounterMark MarkCounter()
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
