#include "vcl/system/HeldStandardError.h"

#include <fcntl.h>
#include <unistd.h>

namespace {

// The process's own standard error while it is held, and the pipe that
// holds what was written meanwhile. A pipe, not a file: it counts against
// no file-size limit. Nothing reads it until the hold ends, so its end is
// written without waiting: what does not fit is lost, never waited on.
int StandardError = -1;
int Held[2] = {-1, -1};

// As much as the system lets a pipe hold, within reason: start-up
// messages are a few lines, Qt's plugin tracing some kilobytes.
constexpr int HeldBytes = 1 << 20;

void CloseHeld()
{
    for (int& End : Held)
        if (End >= 0) {
            close(End);
            End = -1;
        }
}

void RestoreStandardError()
{
    dup2(StandardError, STDERR_FILENO);
    close(StandardError);
    StandardError = -1;
}

}  // namespace

bool HoldStandardError()
{
    if (StandardError >= 0)
        return false;
    StandardError = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0);
    if (StandardError < 0)
        return false;
    if (pipe2(Held, O_CLOEXEC | O_NONBLOCK) != 0 || dup2(Held[1], STDERR_FILENO) < 0) {
        DropHeldStandardError();
        return false;
    }
    // Larger where the system allows; the default holds 64 KiB.
    fcntl(Held[1], F_SETPIPE_SZ, HeldBytes);
    return true;
}

void DropHeldStandardError()
{
    if (StandardError < 0)
        return;
    RestoreStandardError();
    CloseHeld();
}

void ReleaseStandardError()
{
    if (StandardError < 0)
        return;
    RestoreStandardError();
    close(Held[1]);
    Held[1] = -1;
    char Buffer[4096];
    ssize_t Count;
    while ((Count = read(Held[0], Buffer, sizeof Buffer)) > 0)
        if (write(STDERR_FILENO, Buffer, static_cast<size_t>(Count)) != Count)
            break;
    CloseHeld();
}
