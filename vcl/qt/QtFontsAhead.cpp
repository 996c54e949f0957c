#include "vcl/qt/QtFontsAhead.h"

#include "vcl/qt/QtFonts.h"

#include <QApplication>
#include <QFontDatabase>
#include <QStringList>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <deque>
#include <mutex>
#include <sys/resource.h>
#include <system_error>
#include <thread>
#include <unistd.h>

namespace {

bool AnyWindowUp()
{
    const QWidgetList Windows = QApplication::topLevelWidgets();
    return std::any_of(Windows.begin(), Windows.end(), [](const QWidget* Window) { return Window->isVisible(); });
}

// Whether a limit on the address space (ulimit -v) leaves room for one
// more thread: its stack, and the memory arena the C library reserves for
// a thread's allocations, 128 MiB of addresses at first. Without that
// room each of the thread's allocations would take pages of its own, and
// the limit would run out under the fonts' thousands.
bool RoomForAThread()
{
    rlimit Space{};
    if (getrlimit(RLIMIT_AS, &Space) != 0 || Space.rlim_cur == RLIM_INFINITY)
        return true;
    rlimit Stack{};
    const rlim_t StackSize =
        getrlimit(RLIMIT_STACK, &Stack) == 0 && Stack.rlim_cur != RLIM_INFINITY ? Stack.rlim_cur : rlim_t{8} << 20;
    unsigned long long Pages = 0;
    FILE* Sizes = std::fopen("/proc/self/statm", "r");
    const bool Read = Sizes && std::fscanf(Sizes, "%llu", &Pages) == 1;
    if (Sizes)
        std::fclose(Sizes);
    // What the thread itself allocates: fontconfig's configuration and
    // Qt's font database, some megabytes.
    const rlim_t Needed = (rlim_t{128} << 20) + StackSize + (rlim_t{16} << 20);
    return Read && Pages * static_cast<unsigned long long>(sysconf(_SC_PAGESIZE)) + Needed <= Space.rlim_cur;
}

class FontsAhead {
public:
    // A process that ends without taking its application down (exit() in
    // a handler) still waits for the thread, which uses the fonts' data.
    ~FontsAhead() { Await(); }

    void Choose(const TFont& Font)
    {
        if (AnyWindowUp() || !RoomForAThread())
            return;
        const std::lock_guard Held(Lock);
        Wanted.push_back(Font);
        if (Working)
            return;
        // One that ended by itself, having chosen all it was asked.
        if (Worker.joinable())
            Worker.join();
        try {
            Worker = std::thread(&FontsAhead::Work, this);
            Working = true;
        } catch (const std::system_error&) {
            Wanted.clear();
        }
    }

    void Await()
    {
        if (Worker.joinable())
            Worker.join();
    }

private:
    void Work()
    {
        // What every face needs, and what takes the time.
        QFontDatabase::families();
        std::unique_lock Held(Lock);
        while (!Wanted.empty()) {
            const TFont Font = Wanted.front();
            Wanted.pop_front();
            Held.unlock();
            QtFontOf(Font);
            Held.lock();
        }
        Working = false;
    }

    std::mutex Lock;
    std::deque<TFont> Wanted;
    bool Working = false;
    // Started, joined and asked of on the GUI thread alone.
    std::thread Worker;
};

FontsAhead& Ahead()
{
    static FontsAhead Instance;
    return Instance;
}

}  // namespace

void ChooseFaceAhead(const TFont& Font) { Ahead().Choose(Font); }

void AwaitFontsAhead() { Ahead().Await(); }
