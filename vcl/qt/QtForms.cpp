#include "vcl/qt/QtDesktop.h"
#include "vcl/qt/QtFonts.h"
#include "vcl/qt/QtFontsAhead.h"
#include "vcl/qt/QtPeer.h"
#include "vcl/qt/survival/QtStartupMessages.h"
#include "vcl/qt/survival/QtXServerWatch.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFont>
#include <QPalette>
#include <QScreen>

#include <algorithm>
#include <cstdlib>

namespace {

QColor SystemColor(TColor Color)
{
    const QPalette System = QApplication::palette();
    switch (Color) {
    case TColor::clBtnFace:
        return System.color(QPalette::Button);
    case TColor::clWindowText:
        return System.color(QPalette::WindowText);
    }
    return {};
}

// The form's window. It tells the form when the window system closes it,
// and gives itself the outer size it was asked for once the frame around
// it becomes known.
class FormWidget final : public QWidget {
public:
    std::function<void()> Closed;
    TPeerRect Outer;

    // Qt sizes a window by its inside and places it by its frame; the
    // frame is known only once the window manager has put one around it.
    void ApplyOuterBounds()
    {
        const QSize Frame = frameGeometry().size() - geometry().size();
        resize(std::max(Outer.Width - Frame.width(), 1), std::max(Outer.Height - Frame.height(), 1));
        move(Outer.Left, Outer.Top);
    }

protected:
    void closeEvent(QCloseEvent* Event) override
    {
        QWidget::closeEvent(Event);
        if (Closed)
            Closed();
    }

    // Once, when the window manager first puts its frame around the
    // window, and only while the window still has the size the form gave
    // it: a size asked for on the command line (-qwindowgeometry), and
    // later changes of the frame (maximising, a new theme), belong to the
    // user and the window manager.
    bool event(QEvent* Event) override
    {
        const bool Handled = QWidget::event(Event);
        const QEvent::Type Type = Event->type();
        if (!FrameSettled && (Type == QEvent::Show || Type == QEvent::Move || Type == QEvent::Resize) &&
            frameGeometry().size() != size()) {
            FrameSettled = true;
            if (size() == QSize(Outer.Width, Outer.Height) &&
                !(windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)))
                ApplyOuterBounds();
        }
        return Handled;
    }

private:
    bool FrameSettled = false;
};

class QtFormPeer final : public QtWidgetPeer<TFormPeer> {
public:
    QtFormPeer() : QtWidgetPeer(new FormWidget)
    {
        Window()->Closed = [this] { OnClosed(); };
    }

    void SetBounds(const TPeerRect& Bounds) override
    {
        Window()->Outer = Bounds;
        Window()->ApplyOuterBounds();
    }

    void SetCaption(const AnsiString& Caption) override { Window()->setWindowTitle(ToQString(Caption)); }

    void SetAppearance(TColor Color, const TFont& Font) override
    {
        QPalette Palette = Window()->palette();
        Palette.setColor(QPalette::Window, SystemColor(Color));
        Palette.setColor(QPalette::WindowText, SystemColor(Font.Color));
        Window()->setPalette(Palette);
        Window()->setAutoFillBackground(true);

        // The stand-in for a missing face is chosen once the form has been
        // read (looking for it loads the whole font database), and the
        // font is the one named until the window first shows.
        FFont = Font;
        if (Shown) {
            AwaitFontsAhead();
            Window()->setFont(QtFontOf(Font));
        } else {
            Window()->setFont(QtFontAsNamed(Font));
        }
    }

    void SetTabChain(const std::vector<TControlPeer*>& Chain) override
    {
        for (std::size_t Index = 1; Index < Chain.size(); ++Index)
            QWidget::setTabOrder(WidgetOfPeer(*Chain[Index - 1]), WidgetOfPeer(*Chain[Index]));
    }

    // In the backend's own thread, while the program does its own work
    // before it shows the window.
    void Loaded() override { ChooseFaceAhead(FFont); }

    void Show() override
    {
        const bool First = !Window()->isVisible() && !Shown;
        if (First) {
            const QString Undrawable = QtScalingUndrawable(QSize(Window()->Outer.Width, Window()->Outer.Height));
            if (!Undrawable.isEmpty())
                QtStartupMessages::EndWithProblem(Undrawable);
            AwaitFontsAhead();
            Window()->setFont(QtFontOf(FFont));
        }
        Window()->show();
        if (First) {
            EndXServerWatch();
            Shown = true;
        }
    }
    void Close() override { Window()->close(); }
    bool Visible() const override { return Window()->isVisible(); }

    TPeerRect PrimaryMonitorArea() const override
    {
        const QScreen* Primary = QGuiApplication::primaryScreen();
        const QRect Area = Primary ? Primary->availableGeometry() : QRect();
        return {Area.left(), Area.top(), Area.width(), Area.height()};
    }

    // In Qt's own units. Where the user set one of Qt's scaling variables,
    // Qt scales as they say, or not at all where they switch it off, and
    // the layer adds no factor of its own: the density is then one to one.
    int PrimaryMonitorDensity() const override
    {
        if (UserSetQtScaling())
            return 96;
        const QScreen* Primary = QGuiApplication::primaryScreen();
        return Primary ? qRound(Primary->logicalDotsPerInch()) : 96;
    }

private:
    FormWidget* Window() const { return static_cast<FormWidget*>(Widget.data()); }

    TFont FFont;
    bool Shown = false;
};

}  // namespace

std::unique_ptr<TFormPeer> Backend::NewFormPeer() { return std::make_unique<QtFormPeer>(); }
