#include "vcl/system/Clock.h"

#include <cstdint>
#include <ctime>

namespace {

// How long before the deadline the nap ends: more than the kernel's usual
// lateness in waking a sleeper.
constexpr std::int64_t FinalSpinNanoseconds = 2'000'000;

}  // namespace

std::int64_t NapUntilShortlyBefore(std::int64_t Start, std::uint32_t Milliseconds)
{
    const std::int64_t Deadline = Start + std::int64_t{Milliseconds} * 1'000'000;
    for (;;) {
        const std::int64_t Nap = Deadline - FinalSpinNanoseconds - SleepClockNow();
        if (Nap <= 0)
            return Deadline;
        const timespec Interval{static_cast<time_t>(Nap / 1'000'000'000), static_cast<long>(Nap % 1'000'000'000)};
        // Interrupted or not, the loop measures what is left.
        nanosleep(&Interval, nullptr);
    }
}
