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
        std::perror("the row's process could not start: execl");
        _exit(127);
    }
    int Status = 0;
    if (Child < 0 || waitpid(Child, &Status, 0) != Child) {
        std::perror(Child < 0 ? "the row's process could not start: fork" : "the row's process was lost: waitpid");
        return 127;
    }
    return WIFEXITED(Status) ? WEXITSTATUS(Status) : 128 + WTERMSIG(Status);
}
