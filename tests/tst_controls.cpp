#include "ProbeForm.h"

#include "ErrorBoxes.h"
#include "TestMain.h"
#include "Widgets.h"

#include "vcl/Peers.h"

#include <QPointer>

#include <functional>
#include <memory>
#include <type_traits>

// A backend can only call what the class files made guarded.
static_assert(!std::is_constructible_v<TPeerEvent, std::function<void()>>);

// What the layer's controls do between the class files and the window
// system, seen in the widgets. Some end the application's run, so each
// runs in a process of its own.
class TestControls : public QObject {
    Q_OBJECT

private slots:
    // Each control destroys its own window while its parent's still
    // stands; a parent window that took its children with it would leave
    // each control to a window it no longer has.
    void eachControlDestroysItsOwnWindowFirst()
    {
        auto Form = std::unique_ptr<TProbeForm>(NewForm<TProbeForm>(nullptr));
        QPointer<QWidget> Window = WidgetOf(Form.get());
        QStringList Gone;
        for (QWidget* Widget : Window->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            QObject::connect(Widget, &QObject::destroyed, [&, Name = Widget->objectName()] { Gone << Name; });
        QObject::connect(Window, &QObject::destroyed, [&] { Gone << "window"; });
        Form.reset();
        QCOMPARE(Gone, (QStringList{"Button4", "Button3", "Button2", "Button1", "Label1", "window"}));
    }

    void anExceptionFromTheWindowSystemsCallIsShown()
    {
        TErrorBoxes Boxes;
        const TPeerEvent Event = GuardedEvent([] { throw Exception("From a callback"); });
        Event();
        QCOMPARE(Boxes.Seen.size(), 1);
        QCOMPARE(Boxes.Seen[0].Text, QString("From a callback."));
    }

    void nothingRunsOnceTheRunHasEnded()
    {
        bool Ran = false;
        const TPeerEvent Event = GuardedEvent([&] { Ran = true; });
        Event();
        QVERIFY(Ran);
        Ran = false;
        Application->Terminate();
        Event();
        QVERIFY(!Ran);
    }
};

VCL_TEST_MAIN_EACH_APART(TestControls)
#include "tst_controls.moc"
