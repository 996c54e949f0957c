#include "vcl/system/Clock.h"

#include <windows.h>

#ifndef CREATE_WAITABLE_TIMER_HIGH_RESOLUTION
#define CREATE_WAITABLE_TIMER_HIGH_RESOLUTION 0x00000002
#endif

namespace {

// A high-resolution waitable timer (Windows 10 from version 1803 on)
// wakes a sleeper within a millisecond or so; null where Windows has none.
// Kept for the life of the process.
HANDLE HighResolutionTimer()
{
    static const HANDLE Timer =
        CreateWaitableTimerExW(nullptr, nullptr, CREATE_WAITABLE_TIMER_HIGH_RESOLUTION, TIMER_ALL_ACCESS);
    return Timer;
}

// How long before the deadline the nap ends, so that the spin after it is
// short (a spinning thread can be preempted on a busy machine) but the
// timer's lateness cannot carry the nap past the deadline. Without the
// high-resolution timer, Windows wakes a sleeper on its timer's tick,
// 15.6 ms by default, so the nap ends more than a tick short.
constexpr std::int64_t HighResolutionSpinMilliseconds = 2;
constexpr std::int64_t TickSpinMilliseconds = 20;

// Naps for about Milliseconds, the spin for the timer in use already
// taken off.
void NapFor(HANDLE Timer, std::int64_t Milliseconds)
{
    if (Timer) {
        // Relative, in units of 100 ns.
        LARGE_INTEGER Due;
        Due.QuadPart = -Milliseconds * 10'000;
        if (SetWaitableTimer(Timer, &Due, 0, nullptr, nullptr, FALSE)) {
            WaitForSingleObject(Timer, INFINITE);
            return;
        }
        // A timer that cannot be set: the tick's margin after all.
        Milliseconds -= TickSpinMilliseconds - HighResolutionSpinMilliseconds;
    }
    if (Milliseconds > 0)
        ::Sleep(static_cast<DWORD>(Milliseconds));
}

}  // namespace

std::int64_t NapUntilShortlyBefore(std::int64_t Start, std::uint32_t Milliseconds)
{
    const std::int64_t Rate = PerformanceCounter().CountsPerSecond;
    // Split so that the product fits in 64 bits at any rate.
    const std::int64_t Deadline = Start + Milliseconds / 1000 * Rate + Milliseconds % 1000 * Rate / 1000;
    const HANDLE Timer = HighResolutionTimer();
    const std::int64_t Spin = Timer ? HighResolutionSpinMilliseconds : TickSpinMilliseconds;
    for (;;) {
        const std::int64_t Left = (Deadline - SleepClockNow()) * 1000 / Rate - Spin;
        if (Left <= 0)
            return Deadline;
        NapFor(Timer, Left);
    }
}
