/*
 * Runs the same executable again as a child process with one argument and folds the way it ended
 * into one exit status.
 */
#include "../Driver.h"

#include <cstdio>
#include <sys/wait.h>
#include <unistd.h>

int RunApart(const char* Program, const std::string& Argument)
{
    std::fflush(nullptr);
    const pid_t Child = fork();
    if (Child == 0) {
        execl("/proc/self/exe", Program, Argument.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    int Status = 0;
    if (Child < 0 || waitpid(Child, &Status, 0) != Child)
        return 127;
    // A death by signal lands above 128: SIGSEGV, 11, gives 139.
    return WIFEXITED(Status) ? WEXITSTATUS(Status) : 128 + WTERMSIG(Status);
}
