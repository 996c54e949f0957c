// An exception that no handler can catch, thrown under the process that
// RunProcess makes: in a process of its own, it must end with one line
// naming it and status 1, not abort (tst_uncaught.sh). Run with the kind
// of exception to throw: "bad_alloc" or "other".

#include "support/TestEntry.h"
#include "vcl/Startup.h"

#include <cstring>
#include <new>
#include <stdexcept>

namespace {

bool OutOfMemory = true;

[[noreturn]] void Throw()
{
    if (OutOfMemory)
        throw std::bad_alloc();
    throw std::runtime_error("elsewhere");
}

// Where no handler can be reached: the exception leaves a function that
// promised not to throw.
void ThrowWhereNothingCatches() noexcept { Throw(); }

int Entry()
{
    ThrowWhereNothingCatches();
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
        NeedsItsTestEntry(argv[0], "the kind of exception to throw, and tst_uncaught.sh to judge how it ends");
    OutOfMemory = argc < 2 || std::strcmp(argv[1], "other") != 0;
    return RunProcess(argc, argv, Entry);
}
