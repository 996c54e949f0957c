#include "tests/support/Disturbance.h"

#include <windows.h>

#include <atomic>

std::int64_t ClockNanoseconds()
{
    LARGE_INTEGER Count;
    LARGE_INTEGER Frequency;
    QueryPerformanceCounter(&Count);
    QueryPerformanceFrequency(&Frequency);
    const std::int64_t Seconds = Count.QuadPart / Frequency.QuadPart;
    return Seconds * 1'000'000'000 +
           (Count.QuadPart - Seconds * Frequency.QuadPart) * 1'000'000'000 / Frequency.QuadPart;
}

// Windows keeps no count of a thread's time waiting for a processor.
std::int64_t ProcessorWaitNanoseconds()
{
    return 0;
}

namespace {

// A second thread that suspends the disturbed one at the times asked, as
// the scheduler of a busy machine would, until it is told to stop.
class Suspender : public Disturbance {
public:
    Suspender(std::int64_t AfterMicroseconds, std::int64_t HoldMicroseconds, std::int64_t PeriodMicroseconds)
        : First(ClockNanoseconds() + AfterMicroseconds * 1000), Hold(HoldMicroseconds), Period(PeriodMicroseconds),
          Stop(CreateEventW(nullptr, TRUE, FALSE, nullptr))
    {
        DuplicateHandle(GetCurrentProcess(), GetCurrentThread(), GetCurrentProcess(), &Target, 0, FALSE,
                        DUPLICATE_SAME_ACCESS);
        Thread = CreateThread(nullptr, 0, &Suspender::Run, this, CREATE_SUSPENDED, nullptr);
        // On a busy machine the scheduler must not make it late itself.
        SetThreadPriority(Thread, THREAD_PRIORITY_TIME_CRITICAL);
        ResumeThread(Thread);
    }
    ~Suspender() override
    {
        SetEvent(Stop);
        WaitForSingleObject(Thread, INFINITE);
        CloseHandle(Thread);
        CloseHandle(Target);
        CloseHandle(Stop);
    }

    std::int64_t FirstHoldBegan() const override { return FirstHeldAt.load(); }

private:
    static DWORD WINAPI Run(void* Self)
    {
        static_cast<Suspender*>(Self)->Disturb();
        return 0;
    }

    // Waits until a moment of the clock, or returns false once told to stop.
    bool WaitUntil(std::int64_t Nanoseconds)
    {
        for (;;) {
            const std::int64_t Left = Nanoseconds - ClockNanoseconds();
            if (Left <= 0)
                return WaitForSingleObject(Stop, 0) != WAIT_OBJECT_0;
            // Windows' timer wakes up to a tick late: the last stretch spins.
            if (Left > 20'000'000 && WaitForSingleObject(Stop, static_cast<DWORD>(Left / 1'000'000 - 20)) == WAIT_OBJECT_0)
                return false;
        }
    }

    void Disturb()
    {
        std::int64_t When = First;
        do {
            if (!WaitUntil(When))
                return;
            SuspendThread(Target);
            const std::int64_t Now = ClockNanoseconds();
            if (FirstHeldAt.load() == 0)
                FirstHeldAt = Now;
            const std::int64_t Until = Now + Hold * 1000;
            while (ClockNanoseconds() < Until) {
            }
            ResumeThread(Target);
            When += Period * 1000;
        } while (Period > 0);
        WaitForSingleObject(Stop, INFINITE);
    }

    std::int64_t First, Hold, Period;
    HANDLE Stop;
    HANDLE Target = nullptr;
    HANDLE Thread = nullptr;
    std::atomic<std::int64_t> FirstHeldAt{0};
};

}  // namespace

std::unique_ptr<Disturbance> Disturbance::Start(std::int64_t AfterMicroseconds, std::int64_t HoldMicroseconds,
                                                std::int64_t PeriodMicroseconds)
{
    return std::make_unique<Suspender>(AfterMicroseconds, HoldMicroseconds, PeriodMicroseconds);
}
