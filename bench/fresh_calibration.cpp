// What a fresh process of the program gets from its meter: the window
// created as the program creates it (Qt started, the description read, the
// calibration in FormCreate with its first calls and cold pages), then one
// click's worth of "sleep 1000". Headless. Prints "TICKS SECONDS".

#include "unitAppMain.h"

#include "vcl/Forms.h"

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    TApplication FreshApplication(argc, argv);
    FreshApplication.Initialize();
    TForm1* Form = NewForm<TForm1>(FreshApplication);
    Form->Button1Click(nullptr);
    std::printf("%lld %.12f\n", static_cast<long long>(Form->Meter.TicksPerSecond), Form->Meter.Seconds());
    return 0;
}
