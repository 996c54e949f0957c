#pragma once

#include <cstdint>

// Suspends the calling thread for at least Milliseconds, and as little
// longer as the machine allows: the meter's calibration is only as good as
// this sleep's length. A signal does not cut it short.
void Sleep(std::uint32_t Milliseconds);
