// From starting the program to its window on the screen, on the X display
// the benchmark runs on: the one-second calibration plus our own cost,
// reported apart, and the process's peak memory.

#include "Benchmarks.h"

#include <benchmark/benchmark.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <spawn.h>
#include <string>
#include <sys/select.h>
#include <sys/wait.h>
#include <vector>

extern char** environ;

namespace {

constexpr double CalibrationSeconds = 1.0;

double MonotonicSeconds()
{
    timespec Now{};
    clock_gettime(CLOCK_MONOTONIC, &Now);
    return static_cast<double>(Now.tv_sec) + static_cast<double>(Now.tv_nsec) * 1e-9;
}

bool IsProgramWindow(Display* X, Window W)
{
    char* Name = nullptr;
    const bool Named = XFetchName(X, W, &Name) && Name && std::strcmp(Name, "Form1") == 0;
    if (Name)
        XFree(Name);
    return Named;
}

// Waits for the program's window to be mapped; 0 when it was not within
// the time allowed.
Window WaitForMappedWindow(Display* X, double Deadline)
{
    const int Connection = ConnectionNumber(X);
    while (MonotonicSeconds() < Deadline) {
        while (XPending(X)) {
            XEvent Event;
            XNextEvent(X, &Event);
            if (Event.type == MapNotify && IsProgramWindow(X, Event.xmap.window))
                return Event.xmap.window;
        }
        fd_set Readable;
        FD_ZERO(&Readable);
        FD_SET(Connection, &Readable);
        timeval Wait{0, 10'000};
        select(Connection + 1, &Readable, nullptr, nullptr, &Wait);
    }
    return 0;
}

// The process's peak resident memory, in kibibytes.
double PeakMemoryKiB(pid_t Process)
{
    std::ifstream StatusFile("/proc/" + std::to_string(Process) + "/status");
    std::string Line;
    while (std::getline(StatusFile, Line))
        if (Line.rfind("VmHWM:", 0) == 0)
            return std::atof(Line.c_str() + 6);
    return 0;
}

// Asks the window to close as a window manager would.
void RequestClose(Display* X, Window W)
{
    XEvent Message{};
    Message.xclient.type = ClientMessage;
    Message.xclient.window = W;
    Message.xclient.message_type = XInternAtom(X, "WM_PROTOCOLS", False);
    Message.xclient.format = 32;
    Message.xclient.data.l[0] = static_cast<long>(XInternAtom(X, "WM_DELETE_WINDOW", False));
    Message.xclient.data.l[1] = CurrentTime;
    XSendEvent(X, W, False, NoEventMask, &Message);
    XFlush(X);
}

// The program's environment: ours, without the offscreen platform the
// in-process benchmarks use.
std::vector<char*> ProgramEnvironment()
{
    std::vector<char*> Environment;
    for (char** Entry = environ; *Entry; ++Entry)
        if (std::strncmp(*Entry, "QT_QPA_PLATFORM=", 16) != 0)
            Environment.push_back(*Entry);
    Environment.push_back(nullptr);
    return Environment;
}

void StartUp(benchmark::State& State, const std::string& Program)
{
    Display* X = XOpenDisplay(nullptr);
    if (!X) {
        State.SkipWithError("no X display (run it through scripts/bench.sh)");
        return;
    }
    XSelectInput(X, DefaultRootWindow(X), SubstructureNotifyMask);
    XSync(X, False);
    double OwnCost = 0;
    double PeakMemory = 0;
    for (auto _ : State) {
        std::vector<char*> Environment = ProgramEnvironment();
        char* Arguments[] = {const_cast<char*>(Program.c_str()), nullptr};
        pid_t Process = 0;
        const double Started = MonotonicSeconds();
        if (posix_spawn(&Process, Program.c_str(), nullptr, nullptr, Arguments, Environment.data()) != 0) {
            State.SkipWithError("cannot start the program");
            break;
        }
        const Window Shown = WaitForMappedWindow(X, Started + 30);
        const double Elapsed = MonotonicSeconds() - Started;
        if (!Shown) {
            kill(Process, SIGKILL);
            waitpid(Process, nullptr, 0);
            State.SkipWithError("the window did not appear");
            break;
        }
        State.SetIterationTime(Elapsed);
        OwnCost += Elapsed - CalibrationSeconds;
        PeakMemory = std::max(PeakMemory, PeakMemoryKiB(Process));
        RequestClose(X, Shown);
        int ExitStatus = 0;
        waitpid(Process, &ExitStatus, 0);
        if (!WIFEXITED(ExitStatus) || WEXITSTATUS(ExitStatus) != 0) {
            State.SkipWithError("the program did not end with status 0");
            break;
        }
    }
    const double Runs = static_cast<double>(std::max<benchmark::IterationCount>(State.iterations(), 1));
    State.counters["own_cost_ms"] = OwnCost / Runs * 1e3;
    State.counters["peak_memory_MiB"] = PeakMemory / 1024;
    XCloseDisplay(X);
}

}  // namespace

void RegisterStartup(const BenchOptions& Options)
{
    if (Options.Program.empty())
        return;
    benchmark::RegisterBenchmark("startup/to window shown", StartUp, Options.Program)
        ->Iterations(Options.Short ? 1 : 5)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
}
