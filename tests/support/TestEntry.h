#pragma once

// A test program is run by its ctest entry, which gives it what it needs
// (arguments, an environment) and marks its environment with
// EXPENDTIME_TEST_ENTRY. Started by hand from the build folder, as on a
// developer's desktop, it sets up the same itself where it can, or says in
// one line what it needs and how to run it.

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

// Ends the program with status 1, saying what it needs and how to run it.
[[noreturn]] inline void NeedsItsTestEntry(const char* Program, const char* Needs)
{
    const char* Slash = std::strrchr(Program, '/');
    const char* Name = Slash ? Slash + 1 : Program;
    std::fprintf(stderr, "%s needs %s, which its test entry gives it: run it as ctest -R '^%s$' in the build folder\n",
                 Name, Needs, Name);
    std::exit(1);
}

// A test of Qt's offscreen platform started by hand: that platform, and
// none of the desktop's Qt settings (its platform, scale, font density,
// style), as its entry runs it.
inline void OnTheOffscreenPlatformWhenByHand()
{
    if (std::getenv("EXPENDTIME_TEST_ENTRY"))
        return;
    std::vector<std::string> Names;
    for (char** Variable = environ; *Variable; ++Variable)
        if (std::strncmp(*Variable, "QT_", 3) == 0)
            Names.emplace_back(*Variable, std::strcspn(*Variable, "="));
    for (const std::string& Name : Names)
        unsetenv(Name.c_str());
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
}
