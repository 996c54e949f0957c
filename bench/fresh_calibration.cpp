// What a fresh process of the program gets from its meter: the calibration
// made as the program makes it at start-up (first calls, cold pages), then
// the reading of one "sleep 1000" command. Prints "TICKS SECONDS".

#include "Unitzexpendtime.h"

#include "vcl/Windows.h"

#include <cstdio>

int main()
{
    ExpendTime Meter;
    Meter.Calibrate();
    Meter.Start();
    Sleep(1000);
    Meter.Stop();
    std::printf("%lld %.12f\n", static_cast<long long>(Meter.TicksPerSecond), Meter.Seconds());
    return 0;
}
