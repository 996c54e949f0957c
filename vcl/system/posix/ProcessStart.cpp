#include "vcl/system/ProcessStart.h"

#include <cerrno>
#include <fcntl.h>

// A descriptor 0, 1 or 2 left closed by whoever started the process would
// be taken by the next file opened, the window system's connection for
// one, and then written to as standard error. Each closed one is opened
// on /dev/null instead; open takes the lowest free number, which is it.
void PrepareProcess()
{
    for (int Descriptor = 0; Descriptor <= 2; ++Descriptor)
        if (fcntl(Descriptor, F_GETFD) == -1 && errno == EBADF)
            open("/dev/null", O_RDWR);
}
