#pragma once

// Starting a windowed program as a person does and watching for its
// window on the X display the benchmark runs on, for the start-up
// benchmarks.

#include <X11/Xlib.h>

#include <string>
#include <sys/types.h>
#include <vector>

double MonotonicSeconds();

// A program to start, with its one argument if it takes one and the
// settings ("NAME=VALUE") it gets on top of the benchmark's environment.
struct Command {
    std::string Program;
    std::string Argument = {};
    std::vector<std::string> Settings = {};
};

// A program started from a command; one still running when this goes is
// killed.
class StartedProgram {
public:
    explicit StartedProgram(const Command& Started);
    ~StartedProgram();
    StartedProgram(const StartedProgram&) = delete;
    StartedProgram& operator=(const StartedProgram&) = delete;

    bool Running() const { return Process > 0; }
    pid_t Id() const { return Process; }
    // On the monotonic clock, just before it was started.
    double StartedAt() const { return Started; }
    // Asks its window to close as a window manager would and waits for it
    // to end; false where it did not end with status 0.
    bool CloseAndEnd(Display* X, Window W);

private:
    pid_t Process = 0;
    double Started = 0;
};

// The benchmark's one connection to the X display, watching the root
// window's children, made on first use and kept for the whole run, with
// no event of an earlier benchmark left in it; nullptr where there is no
// display. An X server resets when its last client goes, and a benchmark
// that connected just then would find no display.
Display* BenchmarkDisplay();

// Whether W is the program's window (or the bare windows'): titled Form1.
bool IsProgramWindow(Display* X, Window W);

// Waits for the program's window to be mapped; 0 when it was not by the
// deadline. The root window's substructure must be selected.
Window WaitForMappedWindow(Display* X, double Deadline);

// Waits for the connection to have something to read, or at most 10 ms.
void AwaitX(Display* X);
