#include "tests/support/BusyCores.h"

#include <algorithm>
#include <atomic>
#include <csignal>
#include <fstream>
#include <sched.h>
#include <sstream>
#include <string>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// A mounted hierarchy of control groups that can hold a processor quota:
// the unified one, or one of the first version's with the cpu controller.
struct TQuotaHierarchy {
    std::string Mount;  // where it is mounted
    std::string Root;   // the group at that place
    bool Unified = false;
};

bool Lists(const std::string& Commas, const std::string& Name)
{
    std::istringstream Items(Commas);
    for (std::string Item; std::getline(Items, Item, ',');)
        if (Item == Name)
            return true;
    return false;
}

std::vector<TQuotaHierarchy> QuotaHierarchies()
{
    std::vector<TQuotaHierarchy> Found;
    std::ifstream Mounts("/proc/self/mountinfo");
    for (std::string Line; std::getline(Mounts, Line);) {
        std::istringstream Fields(Line);
        std::string Id, Parent, Device, Root, Mount, Field, Type, Source, Options;
        Fields >> Id >> Parent >> Device >> Root >> Mount;
        while (Fields >> Field && Field != "-") {
        }
        Fields >> Type >> Source >> Options;
        if (Type == "cgroup2" || (Type == "cgroup" && Lists(Options, "cpu")))
            Found.push_back({Mount, Root, Type == "cgroup2"});
    }
    return Found;
}

// Whole processors the quota of the group in Folder pays for, rounded up;
// 0 where it sets none.
long QuotaOf(const std::string& Folder, bool Unified)
{
    long long Quota = -1;
    long long Period = 0;
    if (Unified) {
        std::ifstream File(Folder + "/cpu.max");
        std::string Max;
        if (!(File >> Max >> Period) || Max == "max")
            return 0;
        std::istringstream(Max) >> Quota;
    } else {
        std::ifstream(Folder + "/cpu.cfs_quota_us") >> Quota;
        std::ifstream(Folder + "/cpu.cfs_period_us") >> Period;
    }
    if (Quota <= 0 || Period <= 0)
        return 0;
    return long((Quota + Period - 1) / Period);
}

// The fewest whole processors that the quotas of this process's groups and
// of the groups above them pay for; 0 where none sets one.
long ProcessorQuota()
{
    const std::vector<TQuotaHierarchy> Hierarchies = QuotaHierarchies();
    long Fewest = 0;
    std::ifstream Groups("/proc/self/cgroup");
    // Each line: hierarchy id, its controllers (none for the unified one), the group.
    for (std::string Line; std::getline(Groups, Line);) {
        const std::size_t First = Line.find(':');
        const std::size_t Second = Line.find(':', First + 1);
        if (First == std::string::npos || Second == std::string::npos)
            continue;
        const std::string Controllers = Line.substr(First + 1, Second - First - 1);
        const std::string Group = Line.substr(Second + 1);
        for (const TQuotaHierarchy& Hierarchy : Hierarchies) {
            if (Hierarchy.Unified != Controllers.empty() || (!Hierarchy.Unified && !Lists(Controllers, "cpu")))
                continue;
            // A group is named from its namespace's root, which a mount
            // may show from below.
            std::string Below = Group;
            if (Hierarchy.Root != "/" && Below.rfind(Hierarchy.Root, 0) == 0)
                Below.erase(0, Hierarchy.Root.size());
            for (;;) {
                const long Quota = QuotaOf(Hierarchy.Mount + Below, Hierarchy.Unified);
                if (Quota > 0 && (Fewest == 0 || Quota < Fewest))
                    Fewest = Quota;
                const std::size_t Slash = Below.find_last_of('/');
                if (Below.size() <= 1 || Slash == std::string::npos)
                    break;
                Below.erase(Slash);
            }
        }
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
    if (Allowed.empty())
        Allowed.push_back(sched_getcpu());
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
