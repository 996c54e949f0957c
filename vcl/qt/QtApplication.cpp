#include "vcl/qt/QtPeer.h"
#include "vcl/qt/QtStdCtrls.h"

#include <QApplication>
#include <QFile>
#include <QIcon>
#include <QMessageBox>
#include <QRegularExpression>
#include <QStringList>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>
#include <vector>

namespace {

// What the X platform was asked to open: Qt's -display option, else (and
// where the option is empty) DISPLAY.
QString XDisplayProblem(const char* OptionDisplay)
{
    const char* Display = OptionDisplay && *OptionDisplay ? OptionDisplay : std::getenv("DISPLAY");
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

// Qt ends the process through its fatal message, with a core dump and
// advice to reinstall, when no platform plugin can start. While the
// application object is made, what Qt and the libraries under it write to
// standard error is therefore held back, and Qt's messages are kept. A
// fatal one becomes one line saying what was tried, and the process ends
// with status 1 right there: nothing can unwind out of Qt's start-up, and
// nothing of the program is running yet. Otherwise what was held is
// written once the application stands.
class StartupMessages {
public:
    StartupMessages(int Argc, char** Argv)
    {
        Program = Argc > 0 ? Argv[0] : "";
        // Qt takes its own options out of the arguments as it reads them.
        OptionDisplay = nullptr;
        for (int Index = 1; Index + 1 < Argc; ++Index)
            if (std::strcmp(Argv[Index], "-display") == 0 || std::strcmp(Argv[Index], "--display") == 0)
                OptionDisplay = Argv[Index + 1];
        StandardError = dup(STDERR_FILENO);
        if (StandardError >= 0)
            Held = memfd_create("startup-messages", MFD_CLOEXEC);
        if (Held >= 0)
            dup2(Held, STDERR_FILENO);
        Previous = qInstallMessageHandler(Keep);
    }

    ~StartupMessages()
    {
        qInstallMessageHandler(Previous);
        RestoreStandardError();
        if (Held >= 0) {
            char Buffer[4096];
            ssize_t Count;
            for (off_t Offset = 0; (Count = pread(Held, Buffer, sizeof Buffer, Offset)) > 0; Offset += Count)
                if (write(STDERR_FILENO, Buffer, static_cast<size_t>(Count)) != Count)
                    break;
            close(Held);
            Held = -1;
        }
        Messages.clear();
    }

    StartupMessages(const StartupMessages&) = delete;
    StartupMessages& operator=(const StartupMessages&) = delete;

private:
    static void Keep(QtMsgType Type, const QMessageLogContext& Context, const QString& Text)
    {
        if (Type == QtFatalMsg)
            EndWithoutWindowSystem(Text);
        // Qt cannot read the window system's events without its threads,
        // and waits for them for good.
        if (Text.startsWith(QLatin1String("QThread::start: Thread creation error")))
            EndWithProblem(QStringLiteral("Qt could not start a thread (%1)")
                               .arg(Text.section(QLatin1Char('('), 1).chopped(1)));
        Messages.append(Text);
        Previous(Type, Context, Text);
    }

    // Qt reads its plugin folder as a whole and says nothing when it
    // cannot open it.
    static bool OutOfFileDescriptors()
    {
        const int Probe = open("/dev/null", O_RDONLY | O_CLOEXEC);
        if (Probe >= 0)
            close(Probe);
        return Probe < 0 && errno == EMFILE;
    }

    static void RestoreStandardError()
    {
        if (StandardError >= 0) {
            dup2(StandardError, STDERR_FILENO);
            close(StandardError);
            StandardError = -1;
        }
    }

    // What stopped one plugin, from what Qt said of it before it gave up:
    // the display only where the plugin could not reach it.
    static QString PluginProblem(bool Missing, const QString& Plugin, const QString& Plugins, const QStringList& Said,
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
            return XDisplayProblem(OptionDisplay);
        if (Wayland && SaidAny("Failed to create wl_display"))
            return WaylandDisplayProblem();
        return QStringLiteral("the Qt platform plugin \"%1\" could not start").arg(Plugin) + WhatQtSaid;
    }

    // Qt names each platform plugin it tried and could not find or start,
    // after what it said of that plugin.
    [[noreturn]] static void EndWithoutWindowSystem(const QString& Fatal)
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
            const QString Problem = PluginProblem(Match.captured(1) == QLatin1String("find"), Match.captured(2),
                                                  Plugins, Said, Unloadable);
            Said.clear();
            Unloadable = false;
            if (!Problems.contains(Problem))
                Problems.append(Problem);
        }
        if (Problems.isEmpty())
            Problems.append(QStringLiteral("no Qt platform plugin could start"));
        EndWithProblem(Problems.join(QStringLiteral("; ")));
    }

public:
    // What was held back is dropped: the one line says what failed.
    [[noreturn]] static void EndWithProblem(const QString& Problem)
    {
        RestoreStandardError();
        std::fprintf(stderr, "%s: Cannot open a window: %s.\n", Program, Problem.toLocal8Bit().constData());
        std::fflush(nullptr);
        _exit(1);
    }

private:

    static inline QStringList Messages;
    static inline QtMessageHandler Previous = nullptr;
    static inline int StandardError = -1;
    static inline int Held = -1;
    static inline const char* Program = "";
    static inline const char* OptionDisplay = nullptr;
};

// The application's icon, where the program carries one. It is XPM, which
// is C source: its quoted strings, in order, are the image. Reading them
// here spares Qt's image reader, which looks through its format plugins on
// the first image it reads and so slows every start.
QIcon ApplicationIcon()
{
    QFile Source(QStringLiteral(":/icons/MAINICON"));
    if (!Source.open(QIODevice::ReadOnly))
        return {};
    std::vector<QByteArray> Strings;
    for (const QByteArray& Line : Source.readAll().split('\n')) {
        const qsizetype First = Line.indexOf('"');
        const qsizetype Last = Line.lastIndexOf('"');
        if (First >= 0 && Last > First)
            Strings.push_back(Line.mid(First + 1, Last - First - 1));
    }
    // Qt reads as many rows as the first string announces.
    int Width = 0, Height = 0, Colours = 0, CharactersPerPixel = 0;
    if (Strings.empty() ||
        std::sscanf(Strings.front().constData(), "%d %d %d %d", &Width, &Height, &Colours, &CharactersPerPixel) != 4 ||
        Width <= 0 || Height <= 0 || Colours <= 0 || Strings.size() < std::size_t(1) + Colours + Height)
        return {};
    std::vector<const char*> Rows;
    for (const QByteArray& String : Strings)
        Rows.push_back(String.constData());
    const QImage Image(Rows.data());
    return Image.isNull() ? QIcon() : QIcon(QPixmap::fromImage(Image));
}

// Qt's own scaling variables, which win over the form layer's scale.
bool UserSetQtScaling()
{
    for (const char* Name : {"QT_ENABLE_HIGHDPI_SCALING", "QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS",
                             "QT_SCALE_FACTOR_ROUNDING_POLICY", "QT_USE_PHYSICAL_DPI"})
        if (qEnvironmentVariableIsSet(Name))
            return true;
    return false;
}

class QtApplicationPeer final : public TApplicationPeer {
public:
    void Initialize(int& Argc, char** Argv) override
    {
        // The form layer scales forms by whole factors itself, in device
        // pixels, so that they are drawn crisply; Qt scales them instead
        // only where the user asked it to.
        if (!UserSetQtScaling())
            qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
        {
            const StartupMessages Start(Argc, Argv);
            Instance = std::make_unique<QApplication>(Argc, Argv);
            // A platform that started without a screen (linuxfb with no
            // framebuffer) would end the process at the first window.
            if (!QGuiApplication::primaryScreen())
                StartupMessages::EndWithProblem(QStringLiteral("the Qt platform \"%1\" has no screen")
                                                    .arg(QGuiApplication::platformName()));
        }
        WatchForLostWindows(Argc > 0 ? Argv[0] : "");
        InstallAccessibility();
        // The main window ends the run, not the last window to close.
        QApplication::setQuitOnLastWindowClosed(false);
        // Windows show the application's icon.
        const QIcon Icon = ApplicationIcon();
        if (!Icon.isNull())
            QApplication::setWindowIcon(Icon);
    }

    bool Initialized() const override { return Instance != nullptr; }

    void Run() override { QApplication::exec(); }

    void Quit() override { QCoreApplication::quit(); }

    void ShowError(const AnsiString& Text) override
    {
        QMessageBox Box(QMessageBox::Critical, QCoreApplication::applicationName(), ToQString(Text),
                        QMessageBox::Ok, QApplication::activeWindow());
        Box.setTextFormat(Qt::PlainText);
        Box.exec();
    }

private:
    std::unique_ptr<QApplication> Instance;
};

}  // namespace

std::unique_ptr<TApplicationPeer> Backend::NewApplicationPeer() { return std::make_unique<QtApplicationPeer>(); }
