#include "vcl/qt/QtDesktop.h"
#include "vcl/qt/QtPeer.h"
#include "vcl/qt/survival/QtAccessible.h"
#include "vcl/qt/survival/QtStartupMessages.h"
#include "vcl/qt/survival/QtXScreen.h"

#include <QApplication>
#include <QMessageBox>

#include <memory>

namespace {

class QtApplicationPeer final : public TApplicationPeer {
public:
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
            Instance = std::make_unique<QApplication>(Argc, Argv);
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
