#pragma once

// What a busy machine does to a timed thread, made on purpose for the
// meter's test, one implementation per system (posix/, win32/).

#include <cstdint>
#include <memory>

// The system's reference clock read here on its own, not through the
// layer, in nanoseconds.
std::int64_t ClockNanoseconds();

// How long the calling thread has so far been ready to run and kept
// waiting for a processor, in nanoseconds, as Linux counts it: what a busy
// machine took from it, which a bound on a time it measures can leave out.
// 0 where the system keeps no such count.
std::int64_t ProcessorWaitNanoseconds();

// While it lives, the calling thread is interrupted AfterMicroseconds from
// now and kept from running for HoldMicroseconds (a signal whose handler
// spins on POSIX, a suspension on Windows); with a period, again and again.
class Disturbance {
public:
    static std::unique_ptr<Disturbance> Start(std::int64_t AfterMicroseconds, std::int64_t HoldMicroseconds,
                                              std::int64_t PeriodMicroseconds = 0);
    Disturbance() = default;
    Disturbance(const Disturbance&) = delete;
    Disturbance& operator=(const Disturbance&) = delete;
    virtual ~Disturbance() = default;

    // When the first hold began, on ClockNanoseconds' clock; 0 before it.
    // A busy machine may deliver it later than asked, or not before the
    // work it was meant for is over.
    virtual std::int64_t FirstHoldBegan() const = 0;
};
