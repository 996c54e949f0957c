#include "vcl/qt/survival/QtXServerWatch.h"

#include "vcl/qt/survival/QtStartupMessages.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>
#include <xcb/xcb.h>

namespace {

// How long a start may take before the server is asked, and how long an
// answer is waited for: the bound the README states is their sum.
constexpr int XServerQuietSeconds = 2;
constexpr int XServerAnswerSeconds = 5;

// Something one thread waits for, for a while, and another says.
struct TEvent {
    std::mutex Lock;
    std::condition_variable Changed;
    bool Happened = false;

    void Say()
    {
        const std::lock_guard<std::mutex> Hold(Lock);
        Happened = true;
        Changed.notify_all();
    }
};

// The watch's end. Never destroyed: the watch's thread may still be
// waiting on it as the process ends.
TEvent& Ended()
{
    static TEvent* const Shared = new TEvent;
    return *Shared;
}

// Whether Qt may start on X: its platform option, else QT_QPA_PLATFORM,
// else its own choice, which is X where a display is named.
bool PlatformMayBeX(int Argc, char** Argv)
{
    QByteArray Platform = qgetenv("QT_QPA_PLATFORM");
    for (int Index = 1; Index + 1 < Argc; ++Index)
        if (std::strcmp(Argv[Index], "-platform") == 0 || std::strcmp(Argv[Index], "--platform") == 0)
            Platform = Argv[Index + 1];
    return Platform.isEmpty() || Platform.contains("xcb");
}

// Whether a connection of its own is answered (set up, or refused) within
// the bound. The connecting thread is left to itself where the server
// never answers: the process is about to end.
bool Answers(const std::string& Display)
{
    const auto Answered = std::make_shared<TEvent>();
    try {
        std::thread([Answered, Display] {
            xcb_disconnect(xcb_connect(Display.c_str(), nullptr));
            Answered->Say();
        }).detach();
    } catch (const std::system_error&) {
        // Nothing can be asked: nothing is blamed on the server.
        return true;
    }
    std::unique_lock<std::mutex> Hold(Answered->Lock);
    return Answered->Changed.wait_for(Hold, std::chrono::seconds(XServerAnswerSeconds),
                                      [&] { return Answered->Happened; });
}

void Watch(const std::string& Display)
{
    TEvent& End = Ended();
    std::unique_lock<std::mutex> Hold(End.Lock);
    while (!End.Changed.wait_for(Hold, std::chrono::seconds(XServerQuietSeconds), [&] { return End.Happened; })) {
        Hold.unlock();
        const bool Answered = Answers(Display);
        Hold.lock();
        if (!Answered && !End.Happened)
            QtStartupMessages::EndWithProblem(QStringLiteral("the X display %1 does not answer (nothing in %2 seconds)")
                                                  .arg(QString::fromLocal8Bit(Display.c_str()))
                                                  .arg(XServerAnswerSeconds));
    }
}

}  // namespace

void WatchXServer(const char* DisplayName, int Argc, char** Argv)
{
    if (!DisplayName || !*DisplayName || !PlatformMayBeX(Argc, Argv))
        return;
    try {
        std::thread(Watch, std::string(DisplayName)).detach();
    } catch (const std::system_error&) {
        // Without a thread to spare the start goes on unwatched, as Qt's.
    }
}

void EndXServerWatch() { Ended().Say(); }
