#include "vcl/qt/QtPeer.h"

#include <QApplication>
#include <QFile>
#include <QIcon>
#include <QMessageBox>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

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

std::unique_ptr<TApplicationPeer> NewApplicationPeer() { return std::make_unique<QtApplicationPeer>(); }
