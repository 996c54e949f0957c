#include "vcl/qt/QtFontsAhead.h"

#include "vcl/qt/QtFonts.h"

#include <QApplication>
#include <QFontDatabase>
#include <QStringList>
#include <QWidget>

#include <algorithm>
#include <deque>
#include <mutex>
#include <system_error>
#include <thread>

namespace {

bool AnyWindowUp()
{
    const QWidgetList Windows = QApplication::topLevelWidgets();
    return std::any_of(Windows.begin(), Windows.end(), [](const QWidget* Window) { return Window->isVisible(); });
}

class FontsAhead {
public:
    // A process that ends without taking its application down (exit() in
    // a handler) still waits for the thread, which uses the fonts' data.
    ~FontsAhead() { Await(); }

    void Choose(const TFont& Font)
    {
        if (AnyWindowUp())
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
