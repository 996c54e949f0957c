#pragma once

// An X server that accepts the connection and then sends nothing (stopped,
// say) leaves Qt waiting for good, in its start or at the first window,
// with nothing said. From the start of the application until its first
// window is up, the server is therefore asked, whenever the start has
// taken more than a couple of seconds, for a connection of its own; one
// it does not answer within a few seconds ends the process with one line
// and status 1 (QtStartupMessages::EndWithProblem).

// Watches the X display named, where the Qt platform asked for may be X;
// nothing where no display is named or a thread cannot be started.
void WatchXServer(const char* DisplayName, int Argc, char** Argv);

// The first window is up, or the platform is not X: the watch ends.
void EndXServerWatch();

