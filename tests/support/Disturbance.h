#pragma once

// What a busy machine does to a timed thread, made on purpose for the
// meter's test, one implementation per system (posix/, win32/).

#include <cstdint>
#include <memory>

// The system's reference clock read here on its own, not through the
// layer, in nanoseconds.
std::int64_t ClockNanoseconds();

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
};
