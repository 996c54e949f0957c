#include "ProbeForm.h"

#include "TestMain.h"
#include "Widgets.h"

#include <QApplication>
#include <QKeyEvent>

#include <memory>

namespace {

// A key pressed, held through Repeats repeats of the keyboard's own (each
// a release and a press marked as repeated, as X sends them) and let go.
void HoldKey(QWidget* Target, Qt::Key Key, int Repeats)
{
    const QString Text = Key == Qt::Key_Space ? QStringLiteral(" ") : QStringLiteral("\r");
    const auto Send = [&](QEvent::Type Type, bool Repeated) {
        QKeyEvent Event(Type, Key, Qt::NoModifier, Text, Repeated);
        QApplication::sendEvent(Target, &Event);
    };
    Send(QEvent::KeyPress, false);
    for (int Repeat = 0; Repeat < Repeats; ++Repeat) {
        Send(QEvent::KeyRelease, true);
        Send(QEvent::KeyPress, true);
    }
    Send(QEvent::KeyRelease, false);
}

}  // namespace

// Keys as a person presses them on the focused button: however long a key
// is held, it is one press.
class TestKeys : public QObject {
    Q_OBJECT

    std::unique_ptr<TProbeForm> Form;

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
        QTest::addColumn<int>("clicks");
        QTest::newRow("Return held") << int(Qt::Key_Return) << 22 << 1 << 1;
        QTest::newRow("Enter held") << int(Qt::Key_Enter) << 22 << 1 << 1;
        QTest::newRow("Space held") << int(Qt::Key_Space) << 22 << 1 << 1;
        QTest::newRow("Return pressed") << int(Qt::Key_Return) << 0 << 1 << 1;
        QTest::newRow("Return pressed three times") << int(Qt::Key_Return) << 0 << 3 << 3;
        QTest::newRow("Return held twice") << int(Qt::Key_Return) << 5 << 2 << 2;
    }

    void heldKeyIsOnePress()
    {
        QFETCH(int, key);
        QFETCH(int, repeats);
        QFETCH(int, presses);
        QFETCH(int, clicks);
        QWidget* Button = WidgetOf(Form->Button2);
        Button->setFocus();
        QCOMPARE(QApplication::focusWidget(), Button);
        Form->Clicks.clear();
        for (int Press = 0; Press < presses; ++Press)
            HoldKey(Button, Qt::Key(key), repeats);
        QCOMPARE(Form->Clicks, std::vector<std::string>(std::size_t(clicks), "Button2"));
    }
};

VCL_TEST_MAIN(TestKeys)
#include "tst_keys.moc"
