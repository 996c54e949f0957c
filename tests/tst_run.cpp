#include "ProbeForm.h"
#include "unitAppMain.h"

#include "Widgets.h"
#include "vcl/Windows.h"

#include "TestMain.h"

#include <QLabel>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QTimer>
#include <QWindow>

// Each test runs the application's one message loop, so each runs in a
// process of its own.
namespace {

// A click that waits in the event queue, as one made during a measurement
// does.
void PostClick(QWidget* Button)
{
    const QPointF Centre = QRectF(Button->rect()).center();
    const QPointF Global = Button->mapToGlobal(Centre);
    QCoreApplication::postEvent(Button, new QMouseEvent(QEvent::MouseButtonPress, Centre, Global, Qt::LeftButton,
                                                        Qt::LeftButton, Qt::NoModifier));
    QCoreApplication::postEvent(Button, new QMouseEvent(QEvent::MouseButtonRelease, Centre, Global, Qt::LeftButton,
                                                        Qt::NoButton, Qt::NoModifier));
}

// What waits in the event queue behind it when the window is closed:
// clicks on the form's buttons, and the window system's close request.
enum class TQueued { Close, CloseRequest, SleepClick };

// Queues the steps in one go, runs, and answers the handlers that ran.
QStringList HandlersRunFor(const QList<TQueued>& Steps)
{
    TProbeForm* Form = nullptr;
    Application->CreateForm(Form);
    Form->Actions[0] = [] { Sleep(1000); };
    Form->Actions[3] = [&] { Form->Close(); };
    QTimer::singleShot(0, [&] {
        for (const TQueued Step : Steps) {
            if (Step == TQueued::Close)
                PostClick(WidgetOf(Form->Button4));
            else if (Step == TQueued::SleepClick)
                PostClick(WidgetOf(Form->Button1));
            else
                QMetaObject::invokeMethod(
                    qApp, [&] { WidgetOf(Form)->windowHandle()->close(); }, Qt::QueuedConnection);
        }
    });
    Application->Run();
    QStringList Ran;
    for (const std::string& Click : Form->Clicks)
        Ran << QString::fromStdString(Click);
    return Ran;
}

}  // namespace

Q_DECLARE_METATYPE(TQueued)

class TestRun : public QObject {
    Q_OBJECT

private slots:
    void closeButtonEndsTheRun()
    {
        Application->CreateForm(Form1);
        bool ShownWhileRunning = false;
        QTimer::singleShot(0, [&] {
            ShownWhileRunning = Form1->Visible();
            QTest::mouseClick(WidgetOf(Form1->Button4), Qt::LeftButton);
        });
        Application->Run();
        QVERIFY(ShownWhileRunning);
        QVERIFY(Application->Terminated());
        QVERIFY(!Form1->Visible());
    }

    void closeBoxEndsTheRun()
    {
        Application->CreateForm(Form1);
        // What the window system does when its close box is pressed.
        QTimer::singleShot(0, [] { WidgetOf(Form1)->windowHandle()->close(); });
        Application->Run();
        QVERIFY(Application->Terminated());
        QVERIFY(!Form1->Visible());
    }

    void clicksDuringACommandWaitAndKeepTheirOrder()
    {
        TProbeForm* Form = nullptr;
        Application->CreateForm(Form);
        Form->Actions[0] = [&] {
            PostClick(WidgetOf(Form->Button3));
            PostClick(WidgetOf(Form->Button2));
            PostClick(WidgetOf(Form->Button4));
            Sleep(200);
            Form->Clicks.push_back("Button1 returned");
        };
        Form->Actions[3] = [&] { Form->Close(); };
        QTimer::singleShot(0, [&] { QTest::mouseClick(WidgetOf(Form->Button1), Qt::LeftButton); });
        Application->Run();
        QCOMPARE(Form->Clicks,
                 (std::vector<std::string>{"Button1", "Button1 returned", "Button3", "Button2", "Button4"}));
    }

    // Once the main window is closed, the input queued behind it belongs
    // to a window that is gone: no handler runs for it.
    void nothingRunsForInputQueuedBehindTheClose_data()
    {
        QTest::addColumn<QList<TQueued>>("steps");
        QTest::addColumn<QStringList>("handlers");
        const QList<TQueued> TenSleepClicks(10, TQueued::SleepClick);
        QTest::newRow("close alone") << QList{TQueued::Close} << QStringList{"Button4"};
        QTest::newRow("close, sleep click") << QList{TQueued::Close, TQueued::SleepClick} << QStringList{"Button4"};
        QTest::newRow("close request, sleep click")
            << QList{TQueued::CloseRequest, TQueued::SleepClick} << QStringList{};
        QTest::newRow("close, ten sleep clicks") << QList{TQueued::Close} + TenSleepClicks << QStringList{"Button4"};
    }

    void nothingRunsForInputQueuedBehindTheClose()
    {
        QFETCH(QList<TQueued>, steps);
        QFETCH(QStringList, handlers);
        QCOMPARE(HandlersRunFor(steps), handlers);
    }

    void queuedClicksEachRunAWholeMeasurement()
    {
        Application->CreateForm(Form1);
        QTimer::singleShot(0, [] {
            for (TButton* Button : {Form1->Button1, Form1->Button2, Form1->Button3, Form1->Button4})
                PostClick(WidgetOf(Button));
        });
        Application->Run();
        const QRegularExpression Sentence(u"^걸린시간은 \\d+\\.\\d{8} 초 입니다\\.$"_qs);
        for (TLabel* Label : {Form1->Label1, Form1->Label2, Form1->Label3}) {
            const QString Shown = static_cast<QLabel*>(WidgetOf(Label))->text();
            QVERIFY2(Sentence.match(Shown).hasMatch(), qPrintable(Shown));
        }
        QVERIFY(!Form1->Visible());
    }
};

VCL_TEST_MAIN_EACH_APART(TestRun)
#include "tst_run.moc"
