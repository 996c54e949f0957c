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

#include <cstdint>
#include <memory>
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
        const auto Pass = [&](std::uint8_t XType, quint32 Time) {
            xcb_key_press_event_t Raw{};
            Raw.response_type = XType;
            Raw.detail = std::uint8_t(Code);
            Raw.time = Time;
            Raw.event = Sent;
            qintptr Result = 0;
            QAbstractEventDispatcher::instance()->filterNativeEvent("xcb_generic_event_t", &Raw, &Result);
        };
        const auto HandOn = [&](QEvent::Type Type, quint32 Time) {
            QKeyEvent Event(Type, Qt::Key_Return, Qt::NoModifier, Code, 0, 0, QStringLiteral("\r"));
            Event.setTimestamp(Time);
            QApplication::sendEvent(Button, &Event);
        };
        Pass(XCB_KEY_PRESS, 1000);
        for (int Repeat = 1; Repeat <= repeatsPassedFirst; ++Repeat)
            Pass(XCB_KEY_PRESS, 1000 + 40 * Repeat);
        HandOn(QEvent::KeyPress, 1000);
        Pass(XCB_KEY_RELEASE, 2000);
        HandOn(QEvent::KeyRelease, 2000);
        QCOMPARE(Form->Clicks, std::vector<std::string>(std::size_t(clicks), "Button2"));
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
        QTest::addColumn<int>("clicks");
        QTest::newRow("Return") << "Return" << "sleep 2 keyup Return" << 0;
        QTest::newRow("Space") << "space" << "sleep 2 keyup space" << 0;
        QTest::newRow("Return, let go and pressed again")
            << "Return" << "sleep 2 keyup Return sleep 0.5 key Return" << 1;
        QTest::newRow("Space, let go and pressed again") << "space" << "sleep 2 keyup space sleep 0.5 key space"
                                                         << 1;
    }

    void heldFromBeforeTheFocus()
    {
        QFETCH(QString, key);
        QFETCH(QString, afterTheFocus);
        QFETCH(int, clicks);
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            QSKIP("needs an X server's keyboard: tst_keys_x.sh runs it on a virtual display");
        if (!Program) {
            Program = NewForm<TForm1>();
            Program->Show();
        }
        QWidget Other;
        Other.setWindowTitle(QStringLiteral("Other"));
        Other.resize(100, 100);
        Other.show();
        Other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&Other));
        int Clicks = 0;
        auto* Button = static_cast<QPushButton*>(WidgetOf(Program->Button1));
        const QMetaObject::Connection Counting = connect(Button, &QPushButton::clicked, [&] { ++Clicks; });
        // The key is down before the focus comes, however late a busy
        // machine starts xdotool; then past the keyboard's delay before it
        // repeats.
        QProcess Keys;
        Keys.start(QStringLiteral("xdotool"), {"keydown", key});
        QVERIFY2(Keys.waitForFinished(10000) && Keys.exitCode() == 0, qPrintable(Keys.errorString()));
        QTest::qWait(1000);
        QWidget* Window = WidgetOf(Program.get());
        Window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(Window));
        Button->setFocus();
        Keys.start(QStringLiteral("xdotool"), afterTheFocus.split(u' '));
        QVERIFY2(Keys.waitForFinished(10000) && Keys.exitCode() == 0, qPrintable(Keys.errorString()));
        QTest::qWait(500);
        disconnect(Counting);
        QCOMPARE(Clicks, clicks);
    }
};

VCL_TEST_MAIN(TestKeys)
#include "tst_keys.moc"
