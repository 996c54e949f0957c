// What a fresh process of the program gets from its meter: the window
// created as the program creates it (the window system started, the
// description read, the calibration in FormCreate with its first calls and
// cold pages), then one click's worth of "sleep 1000". Prints "TICKS
// SECONDS". Built for Linux (headless through the benchmark's offscreen
// platform) and for Windows, run under Wine.
//
// With --mark it prints instead where the counter stood at a moment of the
// reference clock, "TICKS SECONDS": the middle of the tightest of many
// counter readings around the clock. Two such marks taken by fresh
// processes before and after a series give the counter's rate over the
// whole series by the system's own clock (QPC on Windows).

#include "unitAppMain.h"

#include "CounterMark.h"

#include "vcl/Forms.h"

#include <cstdio>
#include <cstring>

int main(int argc, char** argv)
{
    if (argc == 2 && std::strcmp(argv[1], "--mark") == 0) {
        const CounterMark Mark = MarkCounter();
        std::printf("%.1Lf %.9Lf\n", Mark.Ticks, Mark.Seconds);
        return 0;
    }
    TApplication FreshApplication(argc, argv);
    FreshApplication.Initialize();
    TForm1* Form = NewForm<TForm1>(FreshApplication);
    Form->Button1Click(nullptr);
    std::printf("%lld %.12f\n", static_cast<long long>(Form->Meter.TicksPerSecond), Form->Meter.Seconds());
    return 0;
}
