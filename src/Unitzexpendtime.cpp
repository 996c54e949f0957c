#include "Unitzexpendtime.h"

#include "vcl/SysUtils.h"
#include "vcl/Windows.h"

#include <limits>

namespace {

static_assert(std::numeric_limits<long double>::digits >= 64,
              "Seconds needs a long double that holds any 64-bit count exactly");

constexpr std::int64_t NanosecondsPerSecond = 1'000'000'000;

// The system's counter, reference clock and sleep, inlined into the
// brackets so that nothing but the clock's reading lies between each
// bracket's counter readings.
struct SystemReadings {
    [[gnu::always_inline]] std::int64_t Counter() { return ReadCycleCounter(); }
    [[gnu::always_inline]] bool Clock(std::int64_t& Nanoseconds) { return ReadReferenceClock(Nanoseconds); }
    void Sleep(std::uint32_t Milliseconds) { ::Sleep(Milliseconds); }
};

// Value * Factor / Divisor, rounded to nearest, exact for any 64-bit
// operands whose quotient fits: the product is formed in 128 bits from
// 32-bit halves and divided bit by bit, the same on every processor
// (32-bit x86 has no 128-bit integer type).
std::uint64_t ScaleRounded(std::uint64_t Value, std::uint64_t Factor, std::uint64_t Divisor)
{
    const std::uint64_t Mask = 0xffffffff;
    const std::uint64_t LowLow = (Value & Mask) * (Factor & Mask);
    const std::uint64_t LowHigh = (Value & Mask) * (Factor >> 32);
    const std::uint64_t HighLow = (Value >> 32) * (Factor & Mask);
    const std::uint64_t Middle = (LowLow >> 32) + (LowHigh & Mask) + (HighLow & Mask);
    std::uint64_t High = (Value >> 32) * (Factor >> 32) + (LowHigh >> 32) + (HighLow >> 32) + (Middle >> 32);
    std::uint64_t Low = (Middle << 32) | (LowLow & Mask);
    Low += Divisor / 2;
    High += Low < Divisor / 2;
    std::uint64_t Remainder = 0;
    std::uint64_t Quotient = 0;
    for (int Bit = 127; Bit >= 0; --Bit) {
        const bool Overflows = Remainder >> 63;
        Remainder = (Remainder << 1) | ((Bit >= 64 ? High >> (Bit - 64) : Low >> Bit) & 1);
        Quotient <<= 1;
        if (Overflows || Remainder >= Divisor) {
            Remainder -= Divisor;
            Quotient |= 1;
        }
    }
    return Quotient;
}

}  // namespace

std::int64_t TicksInOneSecond(const ClockBracket& First, const ClockBracket& Last)
{
    const std::int64_t Nanoseconds = Last.Nanoseconds - First.Nanoseconds;
    if (!First.ClockRead || !Last.ClockRead || Nanoseconds < NanosecondsPerSecond)
        return TickDifference(Last.TicksBefore, First.TicksAfter);
    // Between the brackets' middles, in half ticks.
    const std::int64_t HalfTicks = static_cast<std::int64_t>(
        static_cast<std::uint64_t>(TickDifference(Last.TicksBefore, First.TicksBefore)) +
        static_cast<std::uint64_t>(TickDifference(Last.TicksAfter, First.TicksAfter)));
    // Over at least a second the quotient is at most half the half ticks,
    // so it fits.
    const std::uint64_t Magnitude = HalfTicks < 0 ? -static_cast<std::uint64_t>(HalfTicks)
                                                  : static_cast<std::uint64_t>(HalfTicks);
    const std::uint64_t Scaled = ScaleRounded(Magnitude, NanosecondsPerSecond, 2 * static_cast<std::uint64_t>(Nanoseconds));
    return HalfTicks < 0 ? -static_cast<std::int64_t>(Scaled) : static_cast<std::int64_t>(Scaled);
}

std::int64_t ExpendTime::Calibrate()
{
    TicksPerSecond = 0;
    SystemReadings Read;
    TicksPerSecond = CalibrateWith(Read);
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
