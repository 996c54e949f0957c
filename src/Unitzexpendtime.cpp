#include "Unitzexpendtime.h"

#include "vcl/SysUtils.h"
#include "vcl/Windows.h"

#include <limits>

namespace {

static_assert(std::numeric_limits<long double>::digits >= 64,
              "Seconds needs a long double that holds any 64-bit count exactly");

constexpr std::int64_t NanosecondsPerSecond = 1'000'000'000;

// Enough tries that one of them escapes a preemption, a page fault or a
// first call's binding, few enough to cost only microseconds.
constexpr int BracketTries = 5;

// Counts wrap around; their difference is taken modulo 2^64.
std::int64_t TickDifference(std::int64_t Later, std::int64_t Earlier)
{
    return static_cast<std::int64_t>(static_cast<std::uint64_t>(Later) - static_cast<std::uint64_t>(Earlier));
}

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

ClockBracket TightestBracket()
{
    ClockBracket Best;
    for (int Try = 0; Try < BracketTries; ++Try) {
        ClockBracket Bracket;
        Bracket.TicksBefore = ReadCycleCounter();
        Bracket.ClockRead = ReadReferenceClock(Bracket.Nanoseconds);
        Bracket.TicksAfter = ReadCycleCounter();
        if (!Bracket.ClockRead)
            return Bracket;
        // A gap that came out negative (the thread moved to a core whose
        // counter is behind) counts as the widest.
        const auto Gap = [](const ClockBracket& B) {
            return static_cast<std::uint64_t>(TickDifference(B.TicksAfter, B.TicksBefore));
        };
        if (Try == 0 || Gap(Bracket) < Gap(Best))
            Best = Bracket;
    }
    return Best;
}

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
    const ClockBracket Before = TightestBracket();
    Sleep(1000);
    const ClockBracket After = TightestBracket();
    TicksPerSecond = TicksInOneSecond(Before, After);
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
