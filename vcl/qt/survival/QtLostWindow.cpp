#include "vcl/qt/QtPeer.h"
#include "vcl/qt/survival/QtStartupMessages.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QEvent>
#include <QWidget>

#include <atomic>
#include <cstdio>
#include <unistd.h>
#include <xcb/xcb.h>

namespace {

const char* Program = "";
QtMessageHandler Previous = nullptr;

// Whether a window has been shown yet. Before, while the program
// calibrates its meter, the window system going away means that the
// window could not be opened: a failed start.
std::atomic<bool> WindowShown{false};

class FirstShowFilter final : public QObject {
protected:
    bool eventFilter(QObject* Object, QEvent* Event) override
    {
        if (Event->type() == QEvent::Show && Object->isWidgetType() && static_cast<QWidget*>(Object)->isWindow()) {
            WindowShown = true;
            QCoreApplication::instance()->removeEventFilter(this);
        }
        return false;
    }
};

[[noreturn]] void EndWithLostWindow(const char* Why)
{
    // Qt's Wayland event thread and the main thread can both find the
    // connection broken: one line, from the first.
    static std::atomic_flag Ending = ATOMIC_FLAG_INIT;
    if (Ending.test_and_set())
        for (;;)
            pause();
    if (!WindowShown)
        QtStartupMessages::EndWithProblem(QString::fromLatin1(Why));
    std::fprintf(stderr, "%s: The window is gone: %s.\n", Program, Why);
    std::fflush(nullptr);
    _exit(LostWindowStatus);
}

// Qt says this and ends the process with status 1 at once, the status of
// a failed start, when its connection to the window system breaks.
void WatchMessages(QtMsgType Type, const QMessageLogContext& Context, const QString& Text)
{
    if (Text.startsWith(QLatin1String("The X11 connection broke")))
        EndWithLostWindow("the connection to the X server broke");
    if (Text.startsWith(QLatin1String("The Wayland connection")))
        EndWithLostWindow("the connection to the Wayland compositor broke");
    Previous(Type, Context, Text);
}

// Qt does not notice when another X client destroys one of its windows:
// the process would run on for good with no window to end it by.
class DestroyedWindowFilter final : public QAbstractNativeEventFilter {
public:
    bool nativeEventFilter(const QByteArray& Type, void* Message, qintptr*) override
    {
        if (Type != "xcb_generic_event_t")
            return false;
        const auto* Event = static_cast<const xcb_generic_event_t*>(Message);
        if ((Event->response_type & 0x7f) != XCB_DESTROY_NOTIFY)
            return false;
        const xcb_window_t Destroyed = static_cast<const xcb_destroy_notify_event_t*>(Message)->window;
        // Qt forgets a window's id as it destroys the window itself.
        for (const QWidget* Window : QApplication::topLevelWidgets())
            if (Window->internalWinId() == Destroyed)
                EndWithLostWindow("another program destroyed it");
        return false;
    }
};

}  // namespace

void WatchForLostWindows(const char* ProgramName)
{
    static DestroyedWindowFilter Filter;
    static FirstShowFilter FirstShow;
    Program = ProgramName;
    QCoreApplication::instance()->installNativeEventFilter(&Filter);
    QCoreApplication::instance()->installEventFilter(&FirstShow);
    Previous = qInstallMessageHandler(WatchMessages);
}
