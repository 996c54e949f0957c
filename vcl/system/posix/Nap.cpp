#include "vcl/system/Clock.h"

#include <cstdint>
#include <ctime>

namespace {

// How long before the deadline the nap ends: more than the kernel's usual
// lateness in waking a sleeper.
constexpr std::int64_t FinalSpinNanoseconds = 2'000'000;

}  // namespace

void NapUntilShortlyBefore(std::int64_t Deadline)
{
    for (;;) {
        const std::int64_t Nap = Deadline - FinalSpinNanoseconds - SteadyClockNanoseconds();
        if (Nap <= 0)
            return;
        const timespec Interval{static_cast<time_t>(Nap / 1'000'000'000), static_cast<long>(Nap % 1'000'000'000)};
        // Interrupted or not, the loop measures what is left.
        nanosleep(&Interval, nullptr);
    }
}
