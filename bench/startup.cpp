// From starting the program to its window on the screen, on the X display
// the benchmark runs on: our own cost beyond the one-second calibration and
// the process's peak memory, beside those of a bare Qt window that waits
// the same second.

#include "Benchmarks.h"

#include <benchmark/benchmark.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <csignal>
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

struct Launch {
    double Seconds = 0;         // from starting it to its window mapped
    double PeakMemoryMiB = 0;   // its peak resident memory by then
    const char* Fault = nullptr;
};

// Starts the program, waits for its window, closes it as a window manager
// would and checks that it ended with status 0.
Launch LaunchOnce(Display* X, const std::string& Program)
{
    std::vector<char*> Environment = ProgramEnvironment();
    std::vector<std::string> Words = Command(Program);
    std::vector<char*> Arguments;
    for (std::string& Word : Words)
        Arguments.push_back(Word.data());
    Arguments.push_back(nullptr);
    pid_t Process = 0;
    Launch Result;
    const double Started = MonotonicSeconds();
    if (posix_spawnp(&Process, Arguments[0], nullptr, nullptr, Arguments.data(), Environment.data()) != 0) {
        Result.Fault = "cannot start the program";
        return Result;
    }
    const Window Shown = WaitForMappedWindow(X, Started + 30);
    Result.Seconds = MonotonicSeconds() - Started;
    if (!Shown) {
        kill(Process, SIGKILL);
        waitpid(Process, nullptr, 0);
        Result.Fault = "the window did not appear";
        return Result;
    }
    Result.PeakMemoryMiB = PeakMemoryKiB(Process) / 1024;
    RequestClose(X, Shown);
    int ExitStatus = 0;
    waitpid(Process, &ExitStatus, 0);
    if (!WIFEXITED(ExitStatus) || WEXITSTATUS(ExitStatus) != 0)
        Result.Fault = "the program did not end with status 0";
    return Result;
}

// The program and the bare window started by turns, each pair in the
// other order from the last, so that a drift of the machine falls on both.
void StartUp(benchmark::State& State, const std::string& Program, const std::string& Bare)
{
    Display* X = XOpenDisplay(nullptr);
    if (!X) {
        State.SkipWithError("no X display (run it through scripts/bench.sh)");
        return;
    }
    XSelectInput(X, DefaultRootWindow(X), SubstructureNotifyMask);
    XSync(X, False);
    std::vector<double> OwnCost, BareCost, CostRatio, Memory, BareMemory, MemoryRatio;
    bool ProgramFirst = true;
    for (auto _ : State) {
        Launch Ours, Theirs;
        if (ProgramFirst) {
            Ours = LaunchOnce(X, Program);
            Theirs = LaunchOnce(X, Bare);
        } else {
            Theirs = LaunchOnce(X, Bare);
            Ours = LaunchOnce(X, Program);
        }
        ProgramFirst = !ProgramFirst;
        if (Ours.Fault || Theirs.Fault) {
            State.SkipWithError(Ours.Fault ? Ours.Fault : Theirs.Fault);
            break;
        }
        State.SetIterationTime(Ours.Seconds);
        OwnCost.push_back((Ours.Seconds - CalibrationSeconds) * 1e3);
        BareCost.push_back((Theirs.Seconds - CalibrationSeconds) * 1e3);
        CostRatio.push_back(OwnCost.back() / BareCost.back());
        Memory.push_back(Ours.PeakMemoryMiB);
        BareMemory.push_back(Theirs.PeakMemoryMiB);
        MemoryRatio.push_back(Memory.back() / BareMemory.back());
    }
    ReportSpread(State, "own_cost_ms", OwnCost);
    ReportSpread(State, "bare_cost_ms", BareCost);
    ReportSpread(State, "cost_ratio", CostRatio);
    ReportSpread(State, "peak_memory_MiB", Memory);
    ReportSpread(State, "bare_peak_memory_MiB", BareMemory);
    ReportSpread(State, "memory_ratio", MemoryRatio);
    XCloseDisplay(X);
}

}  // namespace

void RegisterStartup(const BenchOptions& Options)
{
    if (!Options.Program.empty())
        benchmark::RegisterBenchmark("startup/program beside a bare Qt window", StartUp, Options.Program,
                                     Options.HelperFolder + "/bench_bare_window")
            ->Iterations(Options.Short ? 1 : 9)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    // The Windows program beside the bare Win32 window, both under Wine.
    if (!Options.Windows.empty())
        benchmark::RegisterBenchmark("windows startup/program beside a bare Win32 window under Wine", StartUp,
                                     Options.Windows + "/src/expendtime.exe",
                                     Options.Windows + "/bench/bench_bare_window.exe")
            ->Iterations(Options.Short ? 1 : 9)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
}
