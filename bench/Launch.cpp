#include "Launch.h"

#include "Benchmarks.h"

#include <X11/Xutil.h>

#include <csignal>
#include <cstring>
#include <ctime>
#include <spawn.h>
#include <sys/select.h>
#include <sys/wait.h>

extern char** environ;

double MonotonicSeconds()
{
    timespec Now{};
    clock_gettime(CLOCK_MONOTONIC, &Now);
    return static_cast<double>(Now.tv_sec) + static_cast<double>(Now.tv_nsec) * 1e-9;
}

namespace {

// Whether the environment's entry sets the variable NAME of "NAME=...".
bool Sets(const char* Entry, const std::string& Setting)
{
    const std::size_t Equals = Setting.find('=');
    return std::strncmp(Entry, Setting.c_str(), Equals + 1) == 0;
}

}  // namespace

StartedProgram::StartedProgram(const Command& Launched)
{
    // Ours, without the offscreen platform the in-process benchmarks use,
    // and with the command's own settings in place of ours.
    std::vector<std::string> Settings = Launched.Settings;
    std::vector<char*> Environment;
    for (char** Entry = environ; *Entry; ++Entry) {
        bool Replaced = Sets(*Entry, "QT_QPA_PLATFORM=");
        for (const std::string& Setting : Settings)
            Replaced = Replaced || Sets(*Entry, Setting);
        if (!Replaced)
            Environment.push_back(*Entry);
    }
    for (std::string& Setting : Settings)
        Environment.push_back(Setting.data());
    Environment.push_back(nullptr);
    std::vector<std::string> Words = CommandLine(Launched.Program);
    if (!Launched.Argument.empty())
        Words.push_back(Launched.Argument);
    std::vector<char*> Arguments;
    for (std::string& Word : Words)
        Arguments.push_back(Word.data());
    Arguments.push_back(nullptr);
    Started = MonotonicSeconds();
    if (posix_spawnp(&Process, Arguments[0], nullptr, nullptr, Arguments.data(), Environment.data()) != 0)
        Process = 0;
}

StartedProgram::~StartedProgram()
{
    if (!Running())
        return;
    kill(Process, SIGKILL);
    waitpid(Process, nullptr, 0);
}

bool StartedProgram::CloseAndEnd(Display* X, Window W)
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
    int ExitStatus = 0;
    waitpid(Process, &ExitStatus, 0);
    Process = 0;
    return WIFEXITED(ExitStatus) && WEXITSTATUS(ExitStatus) == 0;
}

Display* BenchmarkDisplay()
{
    static Display* const X = [] {
        Display* Opened = XOpenDisplay(nullptr);
        if (Opened)
            XSelectInput(Opened, DefaultRootWindow(Opened), SubstructureNotifyMask);
        return Opened;
    }();
    if (X)
        XSync(X, True);
    return X;
}

bool IsProgramWindow(Display* X, Window W)
{
    char* Name = nullptr;
    const bool Titled = XFetchName(X, W, &Name) && Name && std::strcmp(Name, "Form1") == 0;
    if (Name)
        XFree(Name);
    return Titled;
}

void AwaitX(Display* X)
{
    const int Connection = ConnectionNumber(X);
    fd_set Readable;
    FD_ZERO(&Readable);
    FD_SET(Connection, &Readable);
    timeval Wait{0, 10'000};
    select(Connection + 1, &Readable, nullptr, nullptr, &Wait);
}

Window WaitForMappedWindow(Display* X, double Deadline)
{
    while (MonotonicSeconds() < Deadline) {
        while (XPending(X)) {
            XEvent Event;
            XNextEvent(X, &Event);
            if (Event.type == MapNotify && IsProgramWindow(X, Event.xmap.window))
                return Event.xmap.window;
        }
        AwaitX(X);
    }
    return 0;
}
