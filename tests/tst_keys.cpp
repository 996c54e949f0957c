#include "BusyCores.h"
#include "ProbeForm.h"
#include "unitAppMain.h"

#include "TestMain.h"
#include "Widgets.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QProcess>
#include <QPushButton>
#include <QScopeGuard>

#include <cstdint>
#include <memory>
#include <sched.h>
#include <xcb/xproto.h>

namespace {

// How a window system sends the repeats of a held key.
enum class Repeats {
    Marked,        // a release and a press, both marked as repeated (Wayland, or X when Qt guesses right)
    PressesAlone,  // unmarked presses alone (X with detectable auto-repeat)
};

// A key pressed, held through Count repeats of the keyboard's own and
// let go.
void HoldKey(QWidget* Target, Qt::Key Key, int Count, Repeats How = Repeats::Marked)
{
    const QString Text = Key == Qt::Key_Space ? QStringLiteral(" ") : QStringLiteral("\r");
    const auto Send = [&](QEvent::Type Type, bool Repeated) {
        QKeyEvent Event(Type, Key, Qt::NoModifier, Text, Repeated);
        QApplication::sendEvent(Target, &Event);
    };
    Send(QEvent::KeyPress, false);
    for (int Repeat = 0; Repeat < Count; ++Repeat) {
        if (How == Repeats::Marked)
            Send(QEvent::KeyRelease, true);
        Send(QEvent::KeyPress, How == Repeats::Marked);
    }
    Send(QEvent::KeyRelease, false);
}

// The presses of one key that reach a widget, repeats among them, those
// before its first release, and its releases, less those Qt marks as a
// repeat's.
class KeysSeen final : public QObject {
public:
    KeysSeen(QWidget* Target, Qt::Key Key) : Key(Key) { Target->installEventFilter(this); }

    int Presses = 0;
    int PressesHeld = 0;
    int Releases = 0;

protected:
    bool eventFilter(QObject*, QEvent* Event) override
    {
        if (Event->type() != QEvent::KeyPress && Event->type() != QEvent::KeyRelease)
            return false;
        const auto* Seen = static_cast<const QKeyEvent*>(Event);
        if (Seen->key() != Key)
            return false;
        if (Event->type() == QEvent::KeyRelease) {
            Releases += Seen->isAutoRepeat() ? 0 : 1;
            return false;
        }
        ++Presses;
        if (Releases == 0)
            ++PressesHeld;
        return false;
    }

private:
    Qt::Key Key;
};

// An event of the X server handed to the application's filters, as Qt
// hands each one as it arrives, before it makes a key event of it.
void PassToFilters(void* Raw)
{
    qintptr Result = 0;
    QAbstractEventDispatcher::instance()->filterNativeEvent("xcb_generic_event_t", Raw, &Result);
}

void PassKey(std::uint8_t XType, quint32 Code, quint32 Time, xcb_window_t Window)
{
    xcb_key_press_event_t Raw{};
    Raw.response_type = XType;
    Raw.detail = std::uint8_t(Code);
    Raw.time = Time;
    Raw.event = Window;
    PassToFilters(&Raw);
}

// The server's word that the window took the focus with the key of Code
// held down.
void PassFocusWithKeyDown(xcb_window_t Window, quint32 Code)
{
    xcb_focus_in_event_t Focus{};
    Focus.response_type = XCB_FOCUS_IN;
    Focus.detail = XCB_NOTIFY_DETAIL_NONLINEAR;
    Focus.event = Window;
    PassToFilters(&Focus);
    // Its bits start at key code 8.
    xcb_keymap_notify_event_t Keymap{};
    Keymap.response_type = XCB_KEYMAP_NOTIFY;
    Keymap.keys[Code / 8 - 1] = std::uint8_t(1u << (Code % 8));
    PassToFilters(&Keymap);
}

// The key event Qt makes of one the server sent, handed on to Target.
void HandOnKey(QWidget* Target, QEvent::Type Type, Qt::Key Key, quint32 Code, quint32 Time)
{
    const QString Text = Key == Qt::Key_Space ? QStringLiteral(" ") : QStringLiteral("\r");
    QKeyEvent Event(Type, Key, Qt::NoModifier, Code, 0, 0, Text);
    Event.setTimestamp(Time);
    QApplication::sendEvent(Target, &Event);
}

}  // namespace

// Keys as a person presses them on the focused button: however long a key
// is held, it is one press.
class TestKeys : public QObject {
    Q_OBJECT

    std::unique_ptr<TProbeForm> Form;
    std::unique_ptr<TForm1> Program;

private slots:
    void initTestCase()
    {
        Form = NewForm<TProbeForm>();
        Form->Show();
        QApplication::setActiveWindow(WidgetOf(Form.get()));
        QVERIFY(QTest::qWaitForWindowActive(WidgetOf(Form.get())));
    }

    void heldKeyIsOnePress_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("repeats");
        QTest::addColumn<int>("presses");
        QTest::addColumn<bool>("pressesAlone");
        QTest::addColumn<int>("clicks");
        // Repeats marked as such, as Wayland sends them, are a row of the
        // conformance table for every backend (tests/conformance/); here
        // the presses alone that X sends with detectable auto-repeat.
        QTest::newRow("Return held, repeats as presses alone") << int(Qt::Key_Return) << 22 << 1 << true << 1;
        QTest::newRow("Space held, repeats as presses alone") << int(Qt::Key_Space) << 22 << 1 << true << 1;
        QTest::newRow("Return held twice, repeats as presses alone") << int(Qt::Key_Return) << 5 << 2 << true << 2;
    }

    void heldKeyIsOnePress()
    {
        QFETCH(int, key);
        QFETCH(int, repeats);
        QFETCH(int, presses);
        QFETCH(bool, pressesAlone);
        QFETCH(int, clicks);
        QWidget* Button = WidgetOf(Form->Button2);
        Button->setFocus();
        QCOMPARE(QApplication::focusWidget(), Button);
        Form->Clicks.clear();
        for (int Press = 0; Press < presses; ++Press)
            HoldKey(Button, Qt::Key(key), repeats, pressesAlone ? Repeats::PressesAlone : Repeats::Marked);
        QCOMPARE(Form->Clicks, std::vector<std::string>(std::size_t(clicks), "Button2"));
    }

    // A key held on a button and let go after the focus left it: its
    // release never reaches the button, and the next press is a press.
    void releasedElsewhere()
    {
        QWidget* Button = WidgetOf(Form->Button2);
        Button->setFocus();
        Form->Clicks.clear();
        QKeyEvent Press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        QApplication::sendEvent(Button, &Press);
        WidgetOf(Form->Button3)->setFocus();
        Button->setFocus();
        QCOMPARE(QApplication::focusWidget(), Button);
        HoldKey(Button, Qt::Key_Return, 0);
        QCOMPARE(Form->Clicks, std::vector<std::string>(2, "Button2"));
    }

    // As another window of the program hands the focus on to the form,
    // Qt gives the form's button the presses the X server still sends the
    // other window, before the focus event that says which keys are down:
    // a key held there is no press here. The server's events are handed
    // to the application's filters as Qt would, so the order is the one
    // a busy machine makes.
    void pressSentToAnotherWindow_data()
    {
        QTest::addColumn<bool>("toTheOther");
        QTest::addColumn<int>("repeatsPassedFirst");
        QTest::addColumn<int>("clicks");
        QTest::newRow("sent to the other window") << true << 0 << 0;
        QTest::newRow("sent to the other window, its repeats passed before Qt hands it on") << true << 5 << 0;
        QTest::newRow("sent to the form's window") << false << 0 << 1;
    }

    void pressSentToAnotherWindow()
    {
        QFETCH(bool, toTheOther);
        QFETCH(int, repeatsPassedFirst);
        QFETCH(int, clicks);
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            QSKIP("needs an X server's events: tst_keys_x.sh runs it on a virtual display");
        QWidget Other;
        Other.show();
        const auto Sent = xcb_window_t((toTheOther ? &Other : WidgetOf(Form.get()))->winId());
        QWidget* Button = WidgetOf(Form->Button2);
        Button->setFocus();
        Form->Clicks.clear();
        // A key code no test presses, so that no focus event holds it down.
        const quint32 Code = 200;
        PassKey(XCB_KEY_PRESS, Code, 1000, Sent);
        for (int Repeat = 1; Repeat <= repeatsPassedFirst; ++Repeat)
            PassKey(XCB_KEY_PRESS, Code, 1000 + 40 * Repeat, Sent);
        HandOnKey(Button, QEvent::KeyPress, Qt::Key_Return, Code, 1000);
        PassKey(XCB_KEY_RELEASE, Code, 2000, Sent);
        HandOnKey(Button, QEvent::KeyRelease, Qt::Key_Return, Code, 2000);
        QCOMPARE(Form->Clicks, std::vector<std::string>(std::size_t(clicks), "Button2"));
    }

    // A key held as the form's window took the focus: the server sends its
    // last repeat and its release in one millisecond, and a busy machine
    // has Qt hand the repeat on after both have reached the application's
    // filters. That repeat is no press; a press after the release, in the
    // same millisecond still, is one.
    void releasedInTheMillisecondOfItsLastRepeat_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("pressedAgain");
        QTest::addColumn<int>("clicks");
        QTest::newRow("Return") << int(Qt::Key_Return) << false << 0;
        QTest::newRow("Space") << int(Qt::Key_Space) << false << 0;
        QTest::newRow("Return, pressed again") << int(Qt::Key_Return) << true << 1;
        QTest::newRow("Space, pressed again") << int(Qt::Key_Space) << true << 1;
    }

    void releasedInTheMillisecondOfItsLastRepeat()
    {
        QFETCH(int, key);
        QFETCH(bool, pressedAgain);
        QFETCH(int, clicks);
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            QSKIP("needs an X server's events: tst_keys_x.sh runs it on a virtual display");
        QWidget* Button = WidgetOf(Form->Button2);
        Button->setFocus();
        Form->Clicks.clear();
        const auto Window = xcb_window_t(WidgetOf(Form.get())->winId());
        // A key code no other test presses.
        const quint32 Code = 201;
        const quint32 Released = 5000;
        PassFocusWithKeyDown(Window, Code);
        PassKey(XCB_KEY_PRESS, Code, Released - 40, Window);
        PassKey(XCB_KEY_PRESS, Code, Released, Window);
        PassKey(XCB_KEY_RELEASE, Code, Released, Window);
        if (pressedAgain) {
            PassKey(XCB_KEY_PRESS, Code, Released, Window);
            PassKey(XCB_KEY_RELEASE, Code, Released + 5, Window);
        }
        const Qt::Key Key = Qt::Key(key);
        HandOnKey(Button, QEvent::KeyPress, Key, Code, Released - 40);
        HandOnKey(Button, QEvent::KeyPress, Key, Code, Released);
        HandOnKey(Button, QEvent::KeyRelease, Key, Code, Released);
        if (pressedAgain) {
            HandOnKey(Button, QEvent::KeyPress, Key, Code, Released);
            HandOnKey(Button, QEvent::KeyRelease, Key, Code, Released + 5);
        }
        QCOMPARE(Form->Clicks, std::vector<std::string>(std::size_t(clicks), "Button2"));
    }

    // The load of the busy machine below is one spinner on each processor
    // the test may run on, as taskset narrows them: here the last of
    // them alone.
    void busyCoresOnTheAffinityAlone()
    {
        cpu_set_t Whole;
        QCOMPARE(sched_getaffinity(0, sizeof Whole, &Whole), 0);
        const auto Restore = qScopeGuard([&] { sched_setaffinity(0, sizeof Whole, &Whole); });
        const int Last = AllowedProcessors().back();
        cpu_set_t Alone;
        CPU_ZERO(&Alone);
        CPU_SET(Last, &Alone);
        QCOMPARE(sched_setaffinity(0, sizeof Alone, &Alone), 0);
        const BusyCores Load;
        QCOMPARE(Load.Processors(), std::vector<int>{Last});
    }

    // The keys of the X server's keyboard, sent by xdotool, on the
    // program's "sleep 1000" with every core busy: the repeats of a held
    // key queue up behind each one-second sleep, where Qt's guess at
    // which of them are repeats fails. Run by tst_keys_x.sh on a virtual
    // display; skipped elsewhere.
    void heldOnABusyMachine_data()
    {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<int>("measurements");
        QTest::newRow("Return held 3 s") << "keydown Return sleep 3 keyup Return" << 1;
        QTest::newRow("Space held 3 s") << "keydown space sleep 3 keyup space" << 1;
        QTest::newRow("Return held 3 s, then pressed")
            << "keydown Return sleep 3 keyup Return sleep 0.5 key Return" << 2;
        QTest::newRow("Return pressed twice") << "key Return sleep 0.3 key Return" << 2;
    }

    void heldOnABusyMachine()
    {
        QFETCH(QString, keys);
        QFETCH(int, measurements);
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            QSKIP("needs an X server's keyboard: tst_keys_x.sh runs it on a virtual display");
        if (!Program) {
            Program = NewForm<TForm1>();
            Program->Show();
        }
        QWidget* Window = WidgetOf(Program.get());
        Window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(Window));
        auto* Button = static_cast<QPushButton*>(WidgetOf(Program->Button1));
        Button->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), Button);
        int Clicks = 0;
        QElapsedTimer SinceClick;
        SinceClick.start();
        const QMetaObject::Connection Counting = connect(Button, &QPushButton::clicked, [&] {
            ++Clicks;
            SinceClick.restart();
        });
        {
            const BusyCores Load;
            // Every processor this test may run on, or the row is not
            // the busy machine it names.
            QCOMPARE(Load.Processors(), AllowedProcessors());
            QProcess Keys;
            Keys.start(QStringLiteral("xdotool"), keys.split(u' '));
            QVERIFY2(Keys.waitForStarted(), qPrintable(Keys.errorString()));
            // Until the keys are sent and no measurement has followed for
            // two seconds: what a repeat queued would have made by then.
            QElapsedTimer Waited;
            Waited.start();
            while ((Keys.state() != QProcess::NotRunning || SinceClick.elapsed() < 2000) && Waited.elapsed() < 60000)
                QTest::qWait(50);
            QCOMPARE(Keys.exitStatus(), QProcess::NormalExit);
            QCOMPARE(Keys.exitCode(), 0);
        }
        disconnect(Counting);
        QCOMPARE(Clicks, measurements);
    }

    // A key pressed in another window and still held as the program's
    // window takes the focus: its repeats then reach the button, and are
    // no press of it, nor is its release; pressed again once released,
    // it is a press.
    void heldFromBeforeTheFocus_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("afterTheFocus");
        QTest::addColumn<int>("releases");
        QTest::addColumn<int>("clicks");
        QTest::newRow("Return") << "Return" << "sleep 2 keyup Return" << 1 << 0;
        QTest::newRow("Space") << "space" << "sleep 2 keyup space" << 1 << 0;
        QTest::newRow("Return, let go and pressed again")
            << "Return" << "sleep 2 keyup Return sleep 0.5 key Return" << 2 << 1;
        QTest::newRow("Space, let go and pressed again")
            << "space" << "sleep 2 keyup space sleep 0.5 key space" << 2 << 1;
    }

    void heldFromBeforeTheFocus()
    {
        QFETCH(QString, key);
        QFETCH(QString, afterTheFocus);
        QFETCH(int, releases);
        QFETCH(int, clicks);
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            QSKIP("needs an X server's keyboard: tst_keys_x.sh runs it on a virtual display");
        if (!Program) {
            Program = NewForm<TForm1>();
            Program->Show();
        }
        const Qt::Key Pressed = key == QLatin1String("space") ? Qt::Key_Space : Qt::Key_Return;
        QWidget Other;
        Other.setWindowTitle(QStringLiteral("Other"));
        Other.resize(100, 100);
        Other.show();
        Other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&Other));
        const KeysSeen OnTheOther(&Other, Pressed);
        int Clicks = 0;
        auto* Button = static_cast<QPushButton*>(WidgetOf(Program->Button1));
        const KeysSeen OnTheButton(Button, Pressed);
        const QMetaObject::Connection Counting = connect(Button, &QPushButton::clicked, [&] { ++Clicks; });
        // The key is down before the focus comes, however late a busy
        // machine starts xdotool; then repeated there, past the keyboard's
        // delay.
        QProcess Keys;
        Keys.start(QStringLiteral("xdotool"), {"keydown", key});
        QVERIFY2(Keys.waitForFinished(10000) && Keys.exitCode() == 0, qPrintable(Keys.errorString()));
        QTRY_VERIFY_WITH_TIMEOUT(OnTheOther.Presses >= 2, 30000);
        QWidget* Window = WidgetOf(Program.get());
        Window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(Window));
        Button->setFocus();
        Keys.start(QStringLiteral("xdotool"), afterTheFocus.split(u' '));
        QVERIFY2(Keys.waitForFinished(10000) && Keys.exitCode() == 0, qPrintable(Keys.errorString()));
        // Each click comes before the release that ends its press, and
        // xdotool has ended once the server has every key it sent.
        QTRY_COMPARE_WITH_TIMEOUT(OnTheButton.Releases, releases, 30000);
        disconnect(Counting);
        QVERIFY2(OnTheButton.PressesHeld > 0, "no repeat of the held key reached the button");
        QCOMPARE(Clicks, clicks);
    }
};

VCL_TEST_MAIN(TestKeys)
#include "tst_keys.moc"
