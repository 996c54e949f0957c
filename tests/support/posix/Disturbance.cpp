#include "tests/support/Disturbance.h"

#include <csignal>
#include <cstdio>
#include <ctime>
#include <sys/time.h>

std::int64_t ClockNanoseconds()
{
    timespec Now{};
    clock_gettime(CLOCK_MONOTONIC_RAW, &Now);
    return std::int64_t{Now.tv_sec} * 1'000'000'000 + Now.tv_nsec;
}

// The thread's schedstat: its time on a processor, its time waiting on a
// run queue, its time slices. Unreadable, nothing is taken off.
std::int64_t ProcessorWaitNanoseconds()
{
    long long Running = 0;
    long long Waiting = 0;
    std::FILE* File = std::fopen("/proc/thread-self/schedstat", "r");
    if (!File)
        return 0;
    const bool Read = std::fscanf(File, "%lld %lld", &Running, &Waiting) == 2;
    std::fclose(File);
    return Read ? Waiting : 0;
}

namespace {

volatile std::int64_t HeldNanoseconds = 0;
volatile std::int64_t FirstHeldAt = 0;

void HoldTheThread(int)
{
    const std::int64_t Now = ClockNanoseconds();
    if (FirstHeldAt == 0)
        FirstHeldAt = Now;
    const std::int64_t Until = Now + HeldNanoseconds;
    while (ClockNanoseconds() < Until) {
    }
}

// An alarm with the handler that holds the thread, taken away again.
class Alarm : public Disturbance {
public:
    Alarm(std::int64_t AfterMicroseconds, std::int64_t HoldMicroseconds, std::int64_t PeriodMicroseconds)
    {
        HeldNanoseconds = HoldMicroseconds * 1000;
        FirstHeldAt = 0;
        struct sigaction Action {};
        Action.sa_handler = HoldTheThread;  // no SA_RESTART: the signal cuts a plain nanosleep short
        sigaction(SIGALRM, &Action, &Previous);
        const itimerval When{{0, static_cast<suseconds_t>(PeriodMicroseconds)},
                             {static_cast<time_t>(AfterMicroseconds / 1'000'000),
                              static_cast<suseconds_t>(AfterMicroseconds % 1'000'000)}};
        setitimer(ITIMER_REAL, &When, nullptr);
    }
    ~Alarm() override
    {
        const itimerval Off{};
        setitimer(ITIMER_REAL, &Off, nullptr);
        sigaction(SIGALRM, &Previous, nullptr);
    }

    std::int64_t FirstHoldBegan() const override { return FirstHeldAt; }

private:
    struct sigaction Previous {};
};

}  // namespace

std::unique_ptr<Disturbance> Disturbance::Start(std::int64_t AfterMicroseconds, std::int64_t HoldMicroseconds,
                                                std::int64_t PeriodMicroseconds)
{
    return std::make_unique<Alarm>(AfterMicroseconds, HoldMicroseconds, PeriodMicroseconds);
}
