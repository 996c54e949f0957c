#include "vcl/qt/QtDesktop.h"

#include <QByteArray>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QStringList>
#include <QtGlobal>

#include <cmath>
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

namespace {

const char* const QtScalingVariables[] = {"QT_ENABLE_HIGHDPI_SCALING", "QT_SCALE_FACTOR",
                                          "QT_SCREEN_SCALE_FACTORS",   "QT_SCALE_FACTOR_ROUNDING_POLICY",
                                          "QT_USE_PHYSICAL_DPI",       "QT_FONT_DPI"};

// Read as Qt reads it.
bool PositiveFactor(const QByteArray& Text)
{
    bool Number = false;
    const double Factor = Text.toDouble(&Number);
    return Number && std::isfinite(Factor) && Factor > 0;
}

}  // namespace

// Read once, at the first call, before the application switches Qt's
// scaling off for itself where the user said nothing.
bool UserSetQtScaling()
{
    static const bool Set = [] {
        for (const char* Name : QtScalingVariables)
            if (qEnvironmentVariableIsSet(Name))
                return true;
        return false;
    }();
    return Set;
}

// Qt passes over a factor or density it cannot read, or one of zero, as
// if it were not set, and takes a negative factor (a crash) or an
// infinite one (no window ever comes). An empty variable says nothing.
QString UnusableQtScaling()
{
    const auto Said = [](const char* Name, const char* Needed) {
        return QStringLiteral("%1 is \"%2\", not %3")
            .arg(QLatin1String(Name), QString::fromLocal8Bit(qgetenv(Name)), QLatin1String(Needed));
    };
    const QByteArray Factor = qgetenv("QT_SCALE_FACTOR");
    if (!Factor.isEmpty() && !PositiveFactor(Factor))
        return Said("QT_SCALE_FACTOR", "a number above 0");
    for (const QByteArray& Screen : qgetenv("QT_SCREEN_SCALE_FACTORS").split(';'))
        if (!Screen.isEmpty() && !PositiveFactor(Screen.mid(Screen.lastIndexOf('=') + 1)))
            return Said("QT_SCREEN_SCALE_FACTORS",
                        "numbers above 0 (one a screen, each FACTOR or SCREEN=FACTOR, separated by \";\")");
    bool Whole = false;
    const int Density = qEnvironmentVariableIntValue("QT_FONT_DPI", &Whole);
    if (!qgetenv("QT_FONT_DPI").isEmpty() && !(Whole && Density > 0))
        return Said("QT_FONT_DPI", "a whole number above 0");
    return {};
}

QString QtScalingUndrawable(const QSize& Window)
{
    const QScreen* Primary = QGuiApplication::primaryScreen();
    if (!UserSetQtScaling() || !Primary || Window.isEmpty())
        return {};
    const QSize Area = Primary->availableGeometry().size();
    const qreal Factor = Primary->devicePixelRatio();
    const double Width = Window.width() * Factor;
    const double Height = Window.height() * Factor;
    QString Problem;
    // Below one to one, Qt draws each widget only in part, clipped to
    // where it would stand at 1x: labels and buttons go missing, and at
    // 0.01 the window is 4 x 2 pixels with nothing legible in it.
    if (Factor < 1)
        Problem = QStringLiteral("smaller than at 1x, where Qt draws only part of each control");
    // A window larger than the screen at 1x keeps its title bar on it;
    // one that only the user's factor makes larger is theirs to change.
    // The area in Qt's units is rounded down, to none at all under a
    // factor larger than the screen.
    else if (Area.expandedTo(Window) != Area && Window.width() <= (Area.width() + 1) * Factor &&
             Window.height() <= (Area.height() + 1) * Factor)
        Problem = QStringLiteral("larger than the screen's work area");
    else
        return {};
    QStringList Set;
    for (const char* Name : QtScalingVariables)
        if (qEnvironmentVariableIsSet(Name))
            Set.append(QStringLiteral("%1=%2").arg(QLatin1String(Name), QString::fromLocal8Bit(qgetenv(Name))));
    const auto Pixels = [](double Length) {
        return QString::number(Length, Length < 1 ? 'g' : 'f', Length < 1 ? 2 : 0);
    };
    return QStringLiteral("Qt's scaling (%1) makes the window %2 x %3 pixels, %4")
        .arg(Set.join(QLatin1Char(' ')), Pixels(Width), Pixels(Height), Problem);
}
