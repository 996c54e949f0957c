#include "vcl/qt/QtDesktop.h"

#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QPixmap>
#include <QtGlobal>

#include <cstdio>
#include <vector>

// The icon is XPM, which is C source: its quoted strings, in order, are
// the image. Reading them here spares Qt's image reader, which looks
// through its format plugins on the first image it reads and so slows
// every start.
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

QString DesktopEntryName()
{
    QFile Source(QStringLiteral(":/desktop/ID"));
    return Source.open(QIODevice::ReadOnly) ? QString::fromUtf8(Source.readAll()).trimmed() : QString();
}

// Read once, at the first call, before the application switches Qt's
// scaling off for itself where the user said nothing.
bool UserSetQtScaling()
{
    static const bool Set = [] {
        for (const char* Name : {"QT_ENABLE_HIGHDPI_SCALING", "QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS",
                                 "QT_SCALE_FACTOR_ROUNDING_POLICY", "QT_USE_PHYSICAL_DPI", "QT_FONT_DPI"})
            if (qEnvironmentVariableIsSet(Name))
                return true;
        return false;
    }();
    return Set;
}
