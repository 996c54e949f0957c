// The system's clocks from the very start of the process: a static
// initialiser that runs before every other one sleeps and reads the
// reference clock, as another program's or library's might. A plain
// program, run under Wine for Windows.

#include "tests/support/PlainTest.h"

#include "vcl/Windows.h"

#include <cstdint>

namespace {

struct EarlyReadings {
    std::int64_t Before = 0;
    std::int64_t After = 0;
    bool Read = false;

    EarlyReadings()
    {
        Read = ReadReferenceClock(Before);
        Sleep(20);
        Read = Read && ReadReferenceClock(After);
    }
};

// Before the default priority of every other static object in the program.
__attribute__((init_priority(101))) const EarlyReadings Early;

}  // namespace

int main()
{
    Case("a sleep in the first static initialiser waits its time on the reference clock", [] {
        if (!Early.Read)
            return std::string("the reference clock could not be read");
        const std::int64_t Slept = Early.After - Early.Before;
        // Never shorter; longer only as much as a busy machine makes it.
        return Slept >= 20'000'000 && Slept < 2'000'000'000 ? std::string() : Text("%lld ns", (long long)Slept);
    });
    Case("the reference clock then goes on from those readings", [] {
        std::int64_t Now = 0;
        if (!ReadReferenceClock(Now))
            return std::string("the reference clock could not be read");
        return Now >= Early.After ? std::string() : Text("%lld ns before it", (long long)(Early.After - Now));
    });
    return Finish();
}
