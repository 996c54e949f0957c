#include "vcl/qt/QtErrorBox.h"

#include "vcl/Placement.h"

#include <QApplication>
#include <QMessageBox>
#include <QScreen>

#include <algorithm>
#include <optional>

namespace {

// A font given in points, in pixels at 96 dpi.
QFont At96Dpi(QFont Font)
{
    if (Font.pixelSize() <= 0)
        Font.setPixelSize(std::max(1, qRound(Font.pointSizeF() * 96 / 72)));
    return Font;
}

// Qt's styles size their margins, icons and buttons from the screen's
// density, and the box's fonts are in points: at a density no screen has
// (Xft.dpi: 10000) the box would be many screens tall, its OK button out
// of reach. While such a box is open, the style measures at 96 dpi (in
// every window of the application, since Qt's setting is the
// application's, not a window's), and the font of window titles, which
// the box is made wide enough to show its title in, is given in pixels at
// 96 dpi.
class TStyleAt96Dpi {
public:
    TStyleAt96Dpi()
        : Before(QCoreApplication::testAttribute(Qt::AA_Use96Dpi)), TitleFont(QApplication::font(Title))
    {
        QCoreApplication::setAttribute(Qt::AA_Use96Dpi);
        QApplication::setFont(At96Dpi(TitleFont), Title);
    }
    ~TStyleAt96Dpi()
    {
        QApplication::setFont(TitleFont, Title);
        QCoreApplication::setAttribute(Qt::AA_Use96Dpi, Before);
    }
    TStyleAt96Dpi(const TStyleAt96Dpi&) = delete;
    TStyleAt96Dpi& operator=(const TStyleAt96Dpi&) = delete;

private:
    static constexpr const char* Title = "QMdiSubWindowTitleBar";
    const bool Before;
    const QFont TitleFont;
};

// As Qt draws it at the screen's density where that fits the primary
// monitor's work area; else as at 96 dpi, its style and its fonts alike,
// the size the layer draws a form at where it does not scale it.
class TErrorBox final : public QMessageBox {
public:
    explicit TErrorBox(const QString& Text)
        : QMessageBox(QMessageBox::Critical, QCoreApplication::applicationName(), Text, QMessageBox::Ok,
                      QApplication::activeWindow())
    {
        setTextFormat(Qt::PlainText);
    }

protected:
    // Qt gives the box its size here, before its window is on the screen.
    void showEvent(QShowEvent* Event) override
    {
        QMessageBox::showEvent(Event);
        const QScreen* Primary = QGuiApplication::primaryScreen();
        if (Measure || !Primary)
            return;
        const QRect Area = Primary->availableGeometry();
        if (Area.size().expandedTo(size()) == Area.size())
            return;
        Measure.emplace();
        // Sized anew at its next layout request, asked for now.
        setFont(At96Dpi(font()));
        QEvent LayoutRequest(QEvent::LayoutRequest);
        QCoreApplication::sendEvent(this, &LayoutRequest);
        // Qt placed it for the size it had.
        const TPeerRect Place = CentredOn({Area.x(), Area.y(), Area.width(), Area.height()}, width(), height());
        move(Place.Left, Place.Top);
    }

private:
    std::optional<TStyleAt96Dpi> Measure;
};

}  // namespace

void ShowErrorBox(const QString& Text)
{
    TErrorBox Box(Text);
    Box.exec();
}
