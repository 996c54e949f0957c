#include "vcl/qt/QtFontsAhead.h"

#include "vcl/qt/QtFonts.h"

#include <QFontDatabase>
#include <QStringList>

#include <deque>
#include <mutex>
#include <system_error>
#include <thread>

namespace {

class FontsAhead {
public:
    // A process that ends without taking its application down (exit() in
    // a handler) still waits for the thread, which uses the fonts' data.
    ~FontsAhead() { Await(); }

    void Choose(const TFont& Font)
    {
        const std::lock_guard Held(Lock);
        if (Ended)
            return;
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
            // Out of threads: the faces are chosen as the windows show.
            Ended = true;
            Wanted.clear();
        }
    }

    void Await()
    {
        {
            const std::lock_guard Held(Lock);
            Ended = true;
        }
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
    bool Ended = false;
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
