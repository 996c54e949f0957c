#pragma once

// The system's clocks, from the folder of the system the build chose:
//   bool ReadReferenceClock(std::int64_t& Nanoseconds)
//       the clock the counter is calibrated against, in nanoseconds; false
//       where the system has no such clock;
//   std::int64_t SleepClockNow()
//       the clock the sleep waits on, in its own units: the reference
//       clock's count where there is one, so that waiting on it costs no
//       conversion.
#include "SystemClock.h"

#include <cstdint>

// Naps, with the system's timer, until shortly before Milliseconds after
// Start (a reading of SleepClockNow), early enough that the timer's
// lateness in waking a sleeper cannot carry it past that deadline; an
// interruption does not cut it short. Returns the deadline, in the units
// of SleepClockNow.
std::int64_t NapUntilShortlyBefore(std::int64_t Start, std::uint32_t Milliseconds);
