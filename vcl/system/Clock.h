#pragma once

// The system's clocks, from the folder of the system the build chose:
//   bool ReadReferenceClock(std::int64_t& Nanoseconds)
//       the clock the counter is calibrated against and the sleep waits
//       on, in nanoseconds; false where the system has no such clock;
//   std::int64_t SteadyClockNanoseconds()
//       the reference clock where there is one, else the system's
//       monotonic clock.
#include "SystemClock.h"

#include <cstdint>

// Naps, with the system's timer, until shortly before the deadline (in
// nanoseconds of SteadyClockNanoseconds), early enough that the timer's
// lateness in waking a sleeper cannot carry it past the deadline; an
// interruption does not cut it short.
void NapUntilShortlyBefore(std::int64_t Deadline);
