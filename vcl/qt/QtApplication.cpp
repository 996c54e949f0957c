#include "vcl/qt/QtPeer.h"

#include <QApplication>
#include <QFile>
#include <QIcon>
#include <QMessageBox>

#include <cstdlib>
#include <cstring>

namespace {

// Qt's platform plugin aborts the process when it finds no display; say
// so as an ordinary error instead, while it can still be shown.
bool DisplayAvailable(int Argc, char** Argv)
{
    if (std::getenv("QT_QPA_PLATFORM") || std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY"))
        return true;
    for (int Index = 1; Index < Argc; ++Index)
        if (std::strcmp(Argv[Index], "-platform") == 0)
            return true;
    return false;
}

class QtApplicationPeer final : public TApplicationPeer {
public:
    void Initialize(int& Argc, char** Argv) override
    {
        if (!DisplayAvailable(Argc, Argv))
            throw Exception("Cannot open a window: no display was found (DISPLAY is not set)");
        // Forms are laid out in device pixels; Qt must not scale them.
        qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
        Instance = std::make_unique<QApplication>(Argc, Argv);
        // The main window ends the run, not the last window to close.
        QApplication::setQuitOnLastWindowClosed(false);
        // Windows show the application's icon, where the program carries one.
        const QString Icon = QStringLiteral(":/icons/MAINICON");
        if (QFile::exists(Icon))
            QApplication::setWindowIcon(QIcon(Icon));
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

std::unique_ptr<TApplicationPeer> NewApplicationPeer() { return std::make_unique<QtApplicationPeer>(); }
