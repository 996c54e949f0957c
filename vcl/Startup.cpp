#include "vcl/Startup.h"

#include "vcl/Forms.h"
#include "vcl/system/ProcessStart.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <new>

namespace {

const char* Program = "";

// An exception that nothing can catch (one thrown where no handler can
// be reached, as out of memory inside the toolkit can be) would abort
// the process with a core dump and nothing said: one line instead, and
// the status of a failed run.
[[noreturn]] void EndOnUncaughtException()
{
    const char* What = "an error that could not be shown";
    try {
        if (const std::exception_ptr Current = std::current_exception())
            std::rethrow_exception(Current);
    } catch (const std::bad_alloc&) {
        What = "out of memory";
    } catch (...) {
    }
    std::fprintf(stderr, "%s: Ended by %s.\n", Program, What);
    std::fflush(nullptr);
    std::_Exit(1);
}

}  // namespace

int RunProcess(int Argc, char** Argv, int (*Entry)())
{
    Program = Argc > 0 ? Argv[0] : "";
    PrepareProcess(Program);
    std::set_terminate(EndOnUncaughtException);
    TApplication Instance(Argc, Argv);
    return Entry();
}
