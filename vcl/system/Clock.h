#pragma once

#include <cstdint>

// The system's clocks. Each system's folder defines them inline in its
// SystemClock.h, so that a reading between two counter readings is the
// system's own call and nothing else.

// The clock the counter is calibrated against, in nanoseconds; false where
// the system has no such clock.
[[gnu::always_inline]] inline bool ReadReferenceClock(std::int64_t& Nanoseconds);

// The clock the sleep waits on, in its own units: the reference clock's
// count where there is one, so that waiting on it costs no conversion.
[[gnu::always_inline]] inline std::int64_t SleepClockNow();

// Naps, with the system's timer, until shortly before Milliseconds after
// Start (a reading of SleepClockNow), early enough that the timer's
// lateness in waking a sleeper cannot carry it past that deadline; an
// interruption does not cut it short. Returns the deadline, in the units
// of SleepClockNow.
std::int64_t NapUntilShortlyBefore(std::int64_t Start, std::uint32_t Milliseconds);

// From the folder of the system the build chose.
#include "SystemClock.h"
