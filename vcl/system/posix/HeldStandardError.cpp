#include "vcl/system/HeldStandardError.h"

#include <sys/mman.h>
#include <sys/types.h>
#include <unistd.h>

namespace {

// The process's own standard error while it is held, and the file that
// holds what was written meanwhile.
int StandardError = -1;
int Held = -1;

}  // namespace

bool HoldStandardError()
{
    if (StandardError >= 0)
        return false;
    StandardError = dup(STDERR_FILENO);
    if (StandardError < 0)
        return false;
    Held = memfd_create("startup-messages", MFD_CLOEXEC);
    if (Held < 0 || dup2(Held, STDERR_FILENO) < 0) {
        DropHeldStandardError();
        return false;
    }
    return true;
}

void DropHeldStandardError()
{
    if (StandardError >= 0) {
        dup2(StandardError, STDERR_FILENO);
        close(StandardError);
        StandardError = -1;
    }
    if (Held >= 0) {
        close(Held);
        Held = -1;
    }
}

void ReleaseStandardError()
{
    if (StandardError < 0)
        return;
    dup2(StandardError, STDERR_FILENO);
    close(StandardError);
    StandardError = -1;
    char Buffer[4096];
    ssize_t Count;
    for (off_t Offset = 0; (Count = pread(Held, Buffer, sizeof Buffer, Offset)) > 0; Offset += Count)
        if (write(STDERR_FILENO, Buffer, static_cast<size_t>(Count)) != Count)
            break;
    close(Held);
    Held = -1;
}
