// The conformance table's driver for Qt: real widgets, on Qt's offscreen
// platform or on an X server, read as a person sees them and given input
// as Qt delivers it.

#include "Driver.h"

#include "ErrorBoxes.h"
#include "Widgets.h"

#include <QAccessible>
#include <QApplication>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

// The colour is matched against the application's palette as it stands at the call, with the
// button colour tried first. Where both roles share one colour the answer is therefore
// "clBtnFace". Rows compare these names, so they hold whatever actual colours the platform has.
std::string ColourName(const QColor& Colour)
{
    const QPalette System = QApplication::palette();
    if (Colour == System.color(QPalette::Button))
        return "clBtnFace";
    if (Colour == System.color(QPalette::WindowText))
        return "clWindowText";
    return "other";
}

// Only the start is compared, because UseScreen may lengthen the value to
// "offscreen:configfile=..." and the answer must stay the same after that.
bool Offscreen() { return qEnvironmentVariable("QT_QPA_PLATFORM").startsWith(QLatin1String("offscreen")); }

class TQtDriver final : public TDriver {
public:
    // ScreenFile is empty unless UseScreen wrote a configuration, so nothing is unlinked for rows
    // that took the platform's own screen.
    ~TQtDriver() override
    {
        if (!ScreenFile.empty())
            unlink(ScreenFile.c_str());
    }

    TBackend Backend() const override { return Offscreen() ? TBackend::QtOffscreen : TBackend::QtX; }

    // This must come before the application object is made, since Qt reads these variables while
    // it starts. RunRow keeps that order.
    void UseScreen(const TScreen& Screen) override
    {
        // A scaling variable inherited from the user's environment would change the pixel sizes
        // the rows expect. They are cleared before the platform is looked at, so that both
        // platforms start without them.
        for (const char* Name : {"QT_ENABLE_HIGHDPI_SCALING", "QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS",
                                 "QT_FONT_DPI", "QT_SCALE_FACTOR_ROUNDING_POLICY", "QT_USE_PHYSICAL_DPI"})
            unsetenv(Name);
        // The X server's one screen is the row's: rows that need another
        // say so (Rows.cpp).
        if (!Offscreen())
            return;
        if (!Screen.MonitorCount && !Screen.Density)
            return;
        // The offscreen platform's screens, from a configuration file.
        std::vector<TPeerRect> Monitors(Screen.Monitors, Screen.Monitors + Screen.MonitorCount);
        // A row may give a density and no monitor: {0, {}, 120} becomes one screen of 1024 x 768
        // at 120 dpi.
        if (Monitors.empty())
            Monitors.push_back({0, 0, 1024, 768});
        std::string Json = "{\"screens\": [";
        for (std::size_t Index = 0; Index < Monitors.size(); ++Index) {
            const TPeerRect& Area = Monitors[Index];
            char Entry[256];
            // A density of 0 means none was asked for and is written as 96, equal to the base.
            // With 192 the logical density is twice the base while dpr stays 1.
            std::snprintf(Entry, sizeof Entry,
                          "%s{\"name\": \"monitor%zu\", \"x\": %d, \"y\": %d, \"width\": %d, \"height\": %d, "
                          "\"logicalDpi\": %d, \"logicalBaseDpi\": 96, \"dpr\": 1}",
                          Index ? ", " : "", Index + 1, Area.Left, Area.Top, Area.Width, Area.Height,
                          Screen.Density ? Screen.Density : 96);
            Json += Entry;
        }
        Json += "]}";
        // mkstemp writes the chosen name over the X's, so this has to be a writable array, and
        // afterwards it holds the real path.
        char Name[] = "/tmp/conformance-screen-XXXXXX";
        const int File = mkstemp(Name);
        // A short write counts as a failure too, since Qt would otherwise be handed a truncated
        // configuration.
        if (File < 0 || write(File, Json.data(), Json.size()) != static_cast<ssize_t>(Json.size()))
            throw Exception("the screen's configuration could not be written");
        close(File);
        ScreenFile = Name;
        // The new value still starts with "offscreen", so Offscreen() goes on answering as before.
        setenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + ScreenFile).c_str(), 1);
    }

    // The steps are queued as a timer of zero length and so run inside the loop that
    // Application->Run starts. This function returns only after that loop ends, which is why the
    // timer may capture Form and Steps by reference.
    void Run(TForm& Form, const std::function<void()>& Steps) override
    {
        // TakeErrorBoxes uses this without a test, so it may be called only from within the steps.
        Boxes = std::make_unique<TErrorBoxes>();
        QTimer::singleShot(0, [&] {
            if (!QTest::qWaitForWindowExposed(WidgetOf(&Form)))
                std::printf("  the window was never exposed\n");
            Steps();
            // Some rows end the run in their own steps, and those are not closed a second time.
            if (!Application->Terminated())
                RequestClose(Form);
            // A run that the close did not end is ended here, and fails.
            QTimer::singleShot(20000, [] {
                if (!Application->Terminated()) {
                    std::printf("  the run did not end when the window closed\n");
                    // _Exit does not flush stdio, so without this the message could be lost.
                    std::fflush(stdout);
                    std::_Exit(1);
                }
            });
        });
        Application->Run();
        // Widgets go while the application object stands.
        Other.reset();
        Boxes.reset();
    }

    TPeerRect PrimaryArea() override
    {
        const QRect Area = QGuiApplication::primaryScreen()->availableGeometry();
        return {Area.x(), Area.y(), Area.width(), Area.height()};
    }

    TPeerRect Place(TControl& Control) override
    {
        QWidget* Widget = WidgetOf(&Control);
        // A window is measured with its frame, in screen coordinates, and a child in its parent's
        // coordinates. The rows' tables of places are written the same way.
        const QRect Place = Widget->isWindow() ? Widget->frameGeometry() : Widget->geometry();
        return {Place.x(), Place.y(), Place.width(), Place.height()};
    }

    std::string Caption(TControl& Control) override
    {
        QWidget* Widget = WidgetOf(&Control);
        // qobject_cast gives null for another type, so a control that is neither a label nor a
        // push button falls through to its window title.
        if (auto* Label = qobject_cast<QLabel*>(Widget))
            return Label->text().toStdString();
        if (auto* Button = qobject_cast<QPushButton*>(Widget))
            return Button->text().toStdString();
        return Widget->windowTitle().toStdString();
    }

    bool Shown(TForm& Form) override { return WidgetOf(&Form)->isVisible(); }

    TSeenAppearance Appearance(TControl& Control) override
    {
        QWidget* Widget = WidgetOf(&Control);
        const QFont Font = Widget->font();
        const QPalette Palette = Widget->palette();
        // A window fills its background only when asked to.
        const bool Filled = !Widget->isWindow() || Widget->autoFillBackground();
        // pixelSize() is -1 for a font that was set in points, so a row's check on pixels passes
        // only if the font was set in pixels.
        return {Font.family().toStdString(), Font.pixelSize(), Font.bold(),
                ColourName(Palette.color(QPalette::WindowText)),
                Filled ? ColourName(Palette.color(QPalette::Window)) : "unfilled"};
    }

    TPeerSize TextSize(TControl& Control) override
    {
        QWidget* Widget = WidgetOf(&Control);
        const QFontMetrics Metrics(Widget->font());
        // The width is the advance of the caption as one line and the height is the font's line
        // height, not the bounds of the ink. Fits in Rows.cpp compares a label with these.
        return {Metrics.horizontalAdvance(QString::fromStdString(Caption(Control))), Metrics.height()};
    }

    void Activate(TForm& Form) override { ActivateWindow(WidgetOf(&Form)); }

    void ActivateAnother() override
    {
        // Made at the first call and shown again at later ones. It lives until Run resets it.
        if (!Other) {
            Other = std::make_unique<QWidget>();
            Other->setWindowTitle(QStringLiteral("another window"));
            Other->setGeometry(0, 0, 60, 60);
        }
        Other->show();
        ActivateWindow(Other.get());
    }

    TControl* Focused(TForm& Form) override
    {
        // The focus widget is looked up for the whole application, so the form's own state is
        // asked first: an inactive form has no focused control.
        if (!WidgetOf(&Form)->isActiveWindow())
            return nullptr;
        for (TControl* Control : ControlsOf(Form))
            if (WidgetOf(Control) == QApplication::focusWidget())
                return Control;
        return nullptr;
    }

    // Held, a key repeats as X sends it: a release and a press, each
    // marked as repeated.
    void Press(TKey Key, int Repeats) override
    {
        // The target is taken once, so the whole sequence reaches the same widget even if a
        // handler moves the focus in between.
        QWidget* Target = QApplication::focusWidget();
        if (!Target)
            return;
        // Tab is sent as a single click, and Repeats is not applied to it.
        if (Key == TKey::Tab) {
            QTest::keyClick(Target, Qt::Key_Tab);
            return;
        }
        // Qt has two codes for Enter: Key_Return for the main key, and Key_Enter, with the keypad
        // modifier, for the number pad's.
        const Qt::Key Code = Key == TKey::Space ? Qt::Key_Space : Key == TKey::Enter ? Qt::Key_Return : Qt::Key_Enter;
        const Qt::KeyboardModifiers Modifiers = Key == TKey::KeypadEnter ? Qt::KeypadModifier : Qt::NoModifier;
        const QString Text = Key == TKey::Space ? QStringLiteral(" ") : QStringLiteral("\r");
        const auto Send = [&](QEvent::Type Type, bool Repeated) {
            QKeyEvent Event(Type, Code, Modifiers, Text, Repeated);
            QApplication::sendEvent(Target, &Event);
        };
        // With Repeats at 2 the widget gets press, release, press, release, press, release, of
        // which the middle four are marked as repeated. Only the outer pair stands for a finger
        // going down and up.
        Send(QEvent::KeyPress, false);
        for (int Repeat = 0; Repeat < Repeats; ++Repeat) {
            Send(QEvent::KeyRelease, true);
            Send(QEvent::KeyPress, true);
        }
        Send(QEvent::KeyRelease, false);
    }

    void Click(TControl& Button) override
    {
        QTest::mouseClick(WidgetOf(&Button), Qt::LeftButton);
        // An error box is answered by a timer in its own loop.
        QTest::qWait(30);
    }

    // The close goes to the QWindow, not to QWidget::close(). The handle exists only once the
    // native window has been made, so the form must have been shown.
    void RequestClose(TForm& Form) override { WidgetOf(&Form)->windowHandle()->close(); }

    std::vector<std::string> TakeErrorBoxes() override
    {
        std::vector<std::string> Texts;
        for (const TErrorBoxSeen& Box : Boxes->Seen)
            Texts.push_back(Box.Text.toStdString());
        // Cleared on each call, so a row sees just the boxes opened since it last asked.
        Boxes->Seen.clear();
        return Texts;
    }

    std::string ReaderDescription(TControl& Control) override
    {
        // A control without an accessible interface reads the same as one without a description:
        // an empty string.
        QAccessibleInterface* Interface = QAccessible::queryAccessibleInterface(WidgetOf(&Control));
        return Interface ? Interface->text(QAccessible::Description).toStdString() : std::string();
    }

private:
    static void ActivateWindow(QWidget* Window)
    {
        Window->activateWindow();
        // The window system is asked first and given two seconds. If it does not comply, Qt is
        // told directly which window is active. A second failure is only printed, and the row's
        // own focus check then decides.
        if (!QTest::qWaitForWindowActive(Window, 2000)) {
            QApplication::setActiveWindow(Window);
            if (!QTest::qWaitForWindowActive(Window))
                std::printf("  the window could not be made active\n");
        }
    }

    // Path of the configuration written by UseScreen, empty when there is none.
    std::string ScreenFile;
    // Set only while Run is under way.
    std::unique_ptr<TErrorBoxes> Boxes;
    std::unique_ptr<QWidget> Other;
};

}  // namespace

TDriver& TheDriver()
{
    static TQtDriver Driver;
    return Driver;
}
