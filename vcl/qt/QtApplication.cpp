// The Qt backend: Qt 6 Widgets, on Linux. This file is its application;
// what the contract asks of it (vcl/Backends.md, which names the file of
// each duty) is in the files beside it:
//  [X] the application: the way in, the run (here); the error box
//      (QtErrorBox.cpp)
//  [X] forms: bounds, screens, appearance, tab chain, close (QtForms.cpp)
//  [X] labels and buttons, Enter and Space (QtStdCtrls.cpp), what every
//      peer does with its widget (QtPeer.h, QtControls.cpp)
//  [X] a face not installed drawn in a stand-in (QtFonts.cpp)
//  [X] the icon, the desktop entry, the user's own scaling (QtDesktop.cpp)
//  [X] the program's resources (QtResources.cpp)
//  [ ] on Wayland the compositor places the window, not the program
// What keeps the program standing where Qt alone would not is in
// survival/: the window system lost under the window (QtLostWindow.cpp),
// Qt's start-up messages made one line (QtStartupMessages.cpp), the X
// screen's checks (QtXScreen.cpp), a held key one press (QtKeyRepeat.cpp),
// a reader's text queries (QtAccessible.cpp) and Qt's bridge to readers
// guarded on the accessibility bus (QtAtSpiBus.cpp).

#include "vcl/qt/QtDesktop.h"
#include "vcl/qt/QtErrorBox.h"
#include "vcl/qt/QtFontsAhead.h"
#include "vcl/qt/QtPeer.h"
#include "vcl/qt/survival/QtAccessible.h"
#include "vcl/qt/survival/QtStartupMessages.h"
#include "vcl/qt/survival/QtXScreen.h"
#include "vcl/qt/survival/QtXServerWatch.h"

#include <QApplication>

#include <memory>

namespace {

class QtApplicationPeer final : public TApplicationPeer {
public:
    // The fonts' thread uses Qt's font database, which goes with Qt.
    ~QtApplicationPeer() override { AwaitFontsAhead(); }

    void Initialize(int& Argc, char** Argv) override
    {
        // The form layer scales forms by whole factors itself, in device
        // pixels, so that they are drawn crisply; Qt scales them instead
        // only where the user asked it to.
        if (!UserSetQtScaling())
            qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
        // Qt's X platform takes a monitor's work area (the desktop's
        // _NET_WORKAREA, less the panels) only where there is one
        // monitor, and the whole monitor where there are more: the window
        // would be centred partly under a panel.
        if (!qEnvironmentVariableIsSet("QT_RELY_ON_NET_WORKAREA_ATOM"))
            qputenv("QT_RELY_ON_NET_WORKAREA_ATOM", "1");
        // Before any window: the desktop reads it as each is made.
        QGuiApplication::setDesktopFileName(DesktopEntryName());
        {
            const QtStartupMessages Start(Argc, Argv);
            const QString Scaling = UnusableQtScaling();
            if (!Scaling.isEmpty())
                QtStartupMessages::EndWithProblem(Scaling);
            WatchXServer(QtStartupMessages::XDisplayName(), Argc, Argv);
            Instance = std::make_unique<QApplication>(Argc, Argv);
            if (QGuiApplication::platformName() != QLatin1String("xcb"))
                EndXServerWatch();
            // A platform that started without a screen (linuxfb with no
            // framebuffer) would end the process at the first window.
            if (!QGuiApplication::primaryScreen())
                QtStartupMessages::EndWithProblem(QStringLiteral("the Qt platform \"%1\" has no screen")
                                                    .arg(QGuiApplication::platformName()));
            const QString Unusable = UnusableXScreen(QtStartupMessages::XDisplayName());
            if (!Unusable.isEmpty())
                QtStartupMessages::EndWithProblem(Unusable);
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
        AwaitFontsAhead();
        EndXServerWatch();
        ShowErrorBox(ToQString(Text));
    }

private:
    std::unique_ptr<QApplication> Instance;
};

}  // namespace

std::unique_ptr<TApplicationPeer> Backend::NewApplicationPeer() { return std::make_unique<QtApplicationPeer>(); }
