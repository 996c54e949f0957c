#include "vcl/Windows.h"

#include "vcl/CycleCounter.h"

#include <chrono>
#include <cstdint>
#include <ctime>

namespace {

// The reference clock where there is one, else the steady clock.
std::int64_t NowNanoseconds()
{
    std::int64_t Nanoseconds;
    if (ReadReferenceClock(Nanoseconds))
        return Nanoseconds;
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// The kernel wakes a sleeper up to a few hundred microseconds late, so the
// last stretch is waited out against the clock instead.
constexpr std::int64_t FinalSpinNanoseconds = 2'000'000;

}  // namespace

void Sleep(std::uint32_t Milliseconds)
{
    const std::int64_t Deadline = NowNanoseconds() + std::int64_t{Milliseconds} * 1'000'000;
    for (;;) {
        const std::int64_t Remaining = Deadline - NowNanoseconds();
        if (Remaining <= 0)
            return;
        if (Remaining > FinalSpinNanoseconds) {
            const std::int64_t Nap = Remaining - FinalSpinNanoseconds;
            const timespec Interval{static_cast<time_t>(Nap / 1'000'000'000), static_cast<long>(Nap % 1'000'000'000)};
            // Interrupted or not, the loop measures what is left.
            nanosleep(&Interval, nullptr);
        }
    }
}
