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

std::mutex Lock;
std::condition_variable Changed;
bool Ended = false;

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
    struct Probe {
        std::mutex Lock;
        std::condition_variable Done;
        bool Answered = false;
    };
    const auto State = std::make_shared<Probe>();
    try {
        std::thread([State, Display] {
            xcb_disconnect(xcb_connect(Display.c_str(), nullptr));
            const std::lock_guard<std::mutex> Hold(State->Lock);
            State->Answered = true;
            State->Done.notify_all();
        }).detach();
    } catch (const std::system_error&) {
        // Nothing can be asked: nothing is blamed on the server.
        return true;
    }
    std::unique_lock<std::mutex> Hold(State->Lock);
    return State->Done.wait_for(Hold, std::chrono::seconds(XServerAnswerSeconds), [&] { return State->Answered; });
}

void Watch(const std::string& Display)
{
    std::unique_lock<std::mutex> Hold(Lock);
    while (!Changed.wait_for(Hold, std::chrono::seconds(XServerQuietSeconds), [] { return Ended; })) {
        Hold.unlock();
        const bool Answered = Answers(Display);
        Hold.lock();
        if (!Answered && !Ended)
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

void EndXServerWatch()
{
    const std::lock_guard<std::mutex> Hold(Lock);
    Ended = true;
    Changed.notify_all();
}
