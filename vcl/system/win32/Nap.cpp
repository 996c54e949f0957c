#include "vcl/system/Clock.h"

#include <windows.h>

namespace {

// How long before the deadline the nap ends. Windows wakes a sleeper on
// its timer's tick, 15.6 ms by default, so a nap may end up to a tick
// late: it ends more than a tick short, and the caller waits out the rest
// against the clock.
constexpr std::int64_t FinalSpinMilliseconds = 20;

}  // namespace

std::int64_t NapUntilShortlyBefore(std::int64_t Start, std::uint32_t Milliseconds)
{
    const std::int64_t Rate = PerformanceCounter.CountsPerSecond;
    // Split so that the product fits in 64 bits at any rate.
    const std::int64_t Deadline = Start + Milliseconds / 1000 * Rate + Milliseconds % 1000 * Rate / 1000;
    for (;;) {
        const std::int64_t Left = (Deadline - SleepClockNow()) * 1000 / Rate - FinalSpinMilliseconds;
        if (Left <= 0)
            return Deadline;
        ::Sleep(static_cast<DWORD>(Left));
    }
}
