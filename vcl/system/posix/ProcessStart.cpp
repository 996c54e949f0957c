#include "vcl/system/ProcessStart.h"

#include <cerrno>
#include <csignal>
#include <cstdarg>
#include <cstdio>
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

namespace {

// What the program needs of each limit to bring its window up, with room
// to spare: measured, it stays within about 110 MiB of address space on
// a 3840 x 2160 screen, 132 KiB of stack and 9 descriptors. Below these
// the toolkit and the libraries under it fail each in its own way: a
// thread that never starts and is waited for, a crash, an abort.
constexpr rlim_t NeededAddressSpace = rlim_t{256} << 20;
constexpr rlim_t NeededStack = rlim_t{512} << 10;
constexpr int NeededFreeDescriptors = 29;

[[noreturn, gnu::format(printf, 2, 3)]] void EndWithLimit(const char* ProgramName, const char* Problem, ...)
{
    std::fprintf(stderr, "%s: Cannot start: ", ProgramName);
    va_list Arguments;
    va_start(Arguments, Problem);
    std::vfprintf(stderr, Problem, Arguments);
    va_end(Arguments);
    std::fprintf(stderr, ".\n");
    std::fflush(nullptr);
    _exit(1);
}

// The soft limit, or 0 where there is none.
rlim_t SoftLimit(int Resource)
{
    rlimit Current{};
    return getrlimit(Resource, &Current) == 0 && Current.rlim_cur != RLIM_INFINITY ? Current.rlim_cur : 0;
}

// How many more descriptors the process can open, counted up to Enough:
// what the limit leaves after those open already, inherited ones too.
int FreeDescriptors(int Enough)
{
    int Taken[NeededFreeDescriptors];
    int Count = 0;
    while (Count < Enough && (Taken[Count] = fcntl(STDIN_FILENO, F_DUPFD_CLOEXEC, 0)) >= 0)
        ++Count;
    for (int Index = 0; Index < Count; ++Index)
        close(Taken[Index]);
    return Count;
}

}  // namespace

void PrepareProcess(const char* ProgramName)
{
    // A descriptor 0, 1 or 2 left closed by whoever started the process
    // would be taken by the next file opened, the window system's
    // connection for one, and then written to as standard error. Each
    // closed one is opened on /dev/null instead; open takes the lowest
    // free number, which is it.
    for (int Descriptor = 0; Descriptor <= 2; ++Descriptor)
        if (fcntl(Descriptor, F_GETFD) == -1 && errno == EBADF)
            open("/dev/null", O_RDWR);
    // The program writes no file of its own, but the libraries under the
    // toolkit keep caches in the user's home (the fonts' in a fresh one):
    // past the file-size limit such a write is to fail, not end the
    // process.
    std::signal(SIGXFSZ, SIG_IGN);
    const rlim_t AddressSpace = SoftLimit(RLIMIT_AS);
    if (AddressSpace && AddressSpace < NeededAddressSpace)
        EndWithLimit(ProgramName, "the address space is limited to %llu KiB (ulimit -v); the program needs %llu KiB",
                     static_cast<unsigned long long>(AddressSpace >> 10),
                     static_cast<unsigned long long>(NeededAddressSpace >> 10));
    const rlim_t Stack = SoftLimit(RLIMIT_STACK);
    if (Stack && Stack < NeededStack)
        EndWithLimit(ProgramName, "the stack is limited to %llu KiB (ulimit -s); the program needs %llu KiB",
                     static_cast<unsigned long long>(Stack >> 10), static_cast<unsigned long long>(NeededStack >> 10));
    // Counted only up to what is needed, and exact where it falls short.
    const int Free = FreeDescriptors(NeededFreeDescriptors);
    if (Free < NeededFreeDescriptors) {
        const unsigned long long Files = SoftLimit(RLIMIT_NOFILE);
        EndWithLimit(ProgramName,
                     "the open-file limit (ulimit -n) is %llu and %llu files are open: %d more can be opened, the "
                     "program needs %d",
                     Files, Files - Free, Free, NeededFreeDescriptors);
    }
}
