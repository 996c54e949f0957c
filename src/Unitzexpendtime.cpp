#include "Unitzexpendtime.h"

#include "vcl/SysUtils.h"
#include "vcl/Windows.h"

#include <limits>

namespace {

static_assert(std::numeric_limits<long double>::digits >= 64,
              "Seconds needs a long double that holds any 64-bit count exactly");

// Counts wrap around; their difference is taken modulo 2^64.
std::int64_t TickDifference(std::int64_t Later, std::int64_t Earlier)
{
    return static_cast<std::int64_t>(static_cast<std::uint64_t>(Later) - static_cast<std::uint64_t>(Earlier));
}

}  // namespace

std::int64_t ExpendTime::Calibrate()
{
    TicksPerSecond = 0;
    const std::int64_t Before = ReadCycleCounter();
    Sleep(1000);
    const std::int64_t After = ReadCycleCounter();
    TicksPerSecond = TickDifference(After, Before);
    return TicksPerSecond;
}

double ExpendTime::Seconds() const
{
    const std::int64_t Ticks = TickDifference(StopCount, StartCount);
    // What the processor raised for this division under the platform's
    // floating-point setting, instead of an infinity or a NaN on screen.
    if (TicksPerSecond == 0) {
        if (Ticks == 0)
            throw EInvalidOp();
        throw EZeroDivide();
    }
    return static_cast<double>(static_cast<long double>(Ticks) / static_cast<long double>(TicksPerSecond));
}
