#include "vcl/qt/survival/QtStartupMessages.h"

#include "vcl/system/HeldStandardError.h"

#include <QApplication>
#include <QRegularExpression>
#include <QWidget>
#include <QStringList>
#include <QtGlobal>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

QStringList Messages;
QtMessageHandler Previous = nullptr;
const char* Program = "";
const char* OptionDisplay = nullptr;

QString XDisplayProblem()
{
    const char* Display = QtStartupMessages::XDisplayName();
    if (Display && *Display)
        return QStringLiteral("the X display %1 could not be opened").arg(QString::fromLocal8Bit(Display));
    const QString Variable = Display ? QStringLiteral("DISPLAY is empty") : QStringLiteral("DISPLAY is not set");
    return QStringLiteral("no X display was found (%1%2)")
        .arg(OptionDisplay ? QStringLiteral("-display is empty and ") : QString(), Variable);
}

QString WaylandDisplayProblem()
{
    const char* Display = std::getenv("WAYLAND_DISPLAY");
    QString Problem = QStringLiteral("the Wayland display %1 could not be reached")
                          .arg(QString::fromLocal8Bit(Display && *Display ? Display : "wayland-0"));
    const char* RuntimeFolder = std::getenv("XDG_RUNTIME_DIR");
    if (!(Display && *Display == '/') && !(RuntimeFolder && *RuntimeFolder == '/'))
        Problem += QStringLiteral(" (XDG_RUNTIME_DIR names no folder)");
    return Problem;
}

// Qt reads its plugin folder as a whole and says nothing when it cannot
// open it.
bool OutOfFileDescriptors()
{
    const int Probe = open("/dev/null", O_RDONLY | O_CLOEXEC);
    if (Probe >= 0)
        close(Probe);
    return Probe < 0 && errno == EMFILE;
}

// What stopped one plugin, from what Qt said of it before it gave up: the
// display only where the plugin could not reach it.
QString PluginProblem(bool Missing, const QString& Plugin, const QString& Plugins, const QStringList& Said,
                      bool Unloadable)
{
    const auto SaidAny = [&](const char* Start) {
        return std::any_of(Said.begin(), Said.end(),
                           [&](const QString& Message) { return Message.startsWith(QLatin1String(Start)); });
    };
    const QString WhatQtSaid =
        Said.isEmpty() ? QString() : QStringLiteral(" (Qt said: %1)").arg(Said.join(QStringLiteral("; ")));
    const bool Wayland = Plugin.startsWith(QLatin1String("wayland"));
    // Plugins that are there but could not be loaded are not missing.
    if (Missing && (Plugins.isEmpty() || Unloadable))
        return QStringLiteral("Qt could not load its platform plugins") +
               (Said.isEmpty() && OutOfFileDescriptors() ? QStringLiteral(" (too many open files)") : WhatQtSaid);
    if (Missing && Wayland)
        return QStringLiteral("Qt's Wayland plugin is not installed (it comes with the package qt6-wayland)");
    if (Missing)
        return QStringLiteral("there is no Qt platform plugin \"%1\" (there are: %2)").arg(Plugin, Plugins);
    if (Plugin == QLatin1String("xcb") && SaidAny("could not connect to display"))
        return XDisplayProblem();
    if (Wayland && SaidAny("Failed to create wl_display"))
        return WaylandDisplayProblem();
    return QStringLiteral("the Qt platform plugin \"%1\" could not start").arg(Plugin) + WhatQtSaid;
}

// Qt names each platform plugin it tried and could not find or start,
// after what it said of that plugin.
[[noreturn]] void EndWithoutWindowSystem(const QString& Fatal)
{
    static const QRegularExpression Tried(QStringLiteral("Could not (find|load) the Qt platform plugin \"([^\"]*)\""));
    static const QRegularExpression Available(QStringLiteral("Available platform plugins are: ([^\\n]*)\\."));
    // The plugin loader's "<file>: cannot open: <reason>", once per file.
    static const QRegularExpression Unreadable(QStringLiteral("^/\\S*: cannot (open|load): (.*)$"));
    const QString Plugins = Available.match(Fatal).captured(1);
    QStringList Problems;
    QStringList Said;
    bool Unloadable = false;
    for (const QString& Message : Messages) {
        const QRegularExpressionMatch Match = Tried.match(Message);
        if (!Match.hasMatch()) {
            const QRegularExpressionMatch File = Unreadable.match(Message);
            Unloadable = Unloadable || File.hasMatch();
            const QString What = File.hasMatch() ? File.captured(2) : Message;
            if (!Said.contains(What))
                Said.append(What);
            continue;
        }
        const QString Problem =
            PluginProblem(Match.captured(1) == QLatin1String("find"), Match.captured(2), Plugins, Said, Unloadable);
        Said.clear();
        Unloadable = false;
        if (!Problems.contains(Problem))
            Problems.append(Problem);
    }
    if (Problems.isEmpty())
        Problems.append(QStringLiteral("no Qt platform plugin could start"));
    QtStartupMessages::EndWithProblem(Problems.join(QStringLiteral("; ")));
}

void Keep(QtMsgType Type, const QMessageLogContext& Context, const QString& Text)
{
    if (Type == QtFatalMsg)
        EndWithoutWindowSystem(Text);
    Messages.append(Text);
    Previous(Type, Context, Text);
}

// Qt waits for good for a thread it could not start: its event reader,
// or the bus connection's, which it starts only once the window is being
// made (a label's text tells screen readers). This watch stays for the
// whole run, under the start-up's.
QtMessageHandler BeforeThreadWatch = nullptr;

void WatchThreads(QtMsgType Type, const QMessageLogContext& Context, const QString& Text)
{
    if (Text.startsWith(QLatin1String("QThread::start: Thread creation error"))) {
        const QString Problem =
            QStringLiteral("Qt could not start a thread (%1)").arg(Text.section(QLatin1Char('('), 1).chopped(1));
        const QWidgetList Windows = QApplication::topLevelWidgets();
        if (std::none_of(Windows.begin(), Windows.end(), [](const QWidget* Window) { return Window->isVisible(); }))
            QtStartupMessages::EndWithProblem(Problem);
        DropHeldStandardError();
        std::fprintf(stderr, "%s: Cannot go on: %s.\n", Program, Problem.toLocal8Bit().constData());
        std::fflush(nullptr);
        _exit(1);
    }
    BeforeThreadWatch(Type, Context, Text);
}

}  // namespace

QtStartupMessages::QtStartupMessages(int Argc, char** Argv)
{
    Program = Argc > 0 ? Argv[0] : "";
    // Qt takes its own options out of the arguments as it reads them.
    OptionDisplay = nullptr;
    for (int Index = 1; Index + 1 < Argc; ++Index)
        if (std::strcmp(Argv[Index], "-display") == 0 || std::strcmp(Argv[Index], "--display") == 0)
            OptionDisplay = Argv[Index + 1];
    if (!BeforeThreadWatch)
        BeforeThreadWatch = qInstallMessageHandler(WatchThreads);
    HoldStandardError();
    Previous = qInstallMessageHandler(Keep);
}

QtStartupMessages::~QtStartupMessages()
{
    qInstallMessageHandler(Previous);
    ReleaseStandardError();
    Messages.clear();
}

const char* QtStartupMessages::XDisplayName()
{
    return OptionDisplay && *OptionDisplay ? OptionDisplay : std::getenv("DISPLAY");
}

// What was held back is dropped: the one line says what failed.
void QtStartupMessages::EndWithProblem(const QString& Problem)
{
    DropHeldStandardError();
    std::fprintf(stderr, "%s: Cannot open a window: %s.\n", Program, Problem.toLocal8Bit().constData());
    std::fflush(nullptr);
    _exit(1);
}
