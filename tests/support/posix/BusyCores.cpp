#include "tests/support/BusyCores.h"

#include <algorithm>
#include <atomic>
#include <csignal>
#include <fstream>
#include <sched.h>
#include <string>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The fewest whole processors, rounded up, that the processor quota
// (cpu.max) of this process's control group or of a group above it pays
// for; 0 where none sets one. Only the unified hierarchy, where systems
// mount it: a file missing or unreadable sets no quota.
long ProcessorQuota()
{
    std::string Group;
    std::ifstream Groups("/proc/self/cgroup");
    for (std::string Line; std::getline(Groups, Line);)
        if (Line.rfind("0::/", 0) == 0)
            Group = Line.substr(3);
    if (Group.empty())
        return 0;
    long Fewest = 0;
    for (;;) {
        std::ifstream Max("/sys/fs/cgroup" + Group + "/cpu.max");
        long long Quota = 0;
        long long Period = 0;
        // "max PERIOD" where the group sets no quota: the number fails to read.
        if (Max >> Quota >> Period && Quota > 0 && Period > 0) {
            const long Processors = long((Quota + Period - 1) / Period);
            Fewest = Fewest == 0 ? Processors : std::min(Fewest, Processors);
        }
        if (Group == "/")
            break;
        Group.erase(std::max<std::size_t>(Group.find_last_of('/'), 1));
    }
    return Fewest;
}

}  // namespace

std::vector<int> AllowedProcessors()
{
    std::vector<int> Allowed;
    cpu_set_t Affinity;
    CPU_ZERO(&Affinity);
    if (sched_getaffinity(0, sizeof Affinity, &Affinity) == 0)
        for (int Processor = 0; Processor < CPU_SETSIZE; ++Processor)
            if (CPU_ISSET(Processor, &Affinity))
                Allowed.push_back(Processor);
    // More processors than the set holds: the one this runs on at least.
    if (Allowed.empty())
        Allowed.push_back(std::max(0, sched_getcpu()));
    const long Quota = ProcessorQuota();
    if (Quota > 0 && std::size_t(Quota) < Allowed.size())
        Allowed.resize(std::size_t(Quota));
    return Allowed;
}

BusyCores::BusyCores()
{
    const pid_t Parent = getpid();
    for (const int Processor : AllowedProcessors()) {
        cpu_set_t Own;
        CPU_ZERO(&Own);
        CPU_SET(Processor, &Own);
        const pid_t Child = fork();
        if (Child == 0) {
            prctl(PR_SET_PDEATHSIG, SIGKILL);
            if (getppid() != Parent)
                _exit(0);
            sched_setaffinity(0, sizeof Own, &Own);
            std::atomic<unsigned long> Spins{0};
            for (;;)
                Spins.fetch_add(1, std::memory_order_relaxed);
        }
        if (Child > 0) {
            Spinners.push_back(Child);
            Busy.push_back(Processor);
        }
    }
}

BusyCores::~BusyCores()
{
    for (const pid_t Spinner : Spinners)
        kill(Spinner, SIGKILL);
    for (const pid_t Spinner : Spinners)
        waitpid(Spinner, nullptr, 0);
}
