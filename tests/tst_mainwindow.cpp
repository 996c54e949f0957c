#include "unitAppMain.h"

#include "Disturbance.h"
#include "ErrorBoxes.h"
#include "TestMain.h"
#include "TextInk.h"
#include "Widgets.h"
#include "vcl/qt/QtStdCtrls.h"

#include <QApplication>
#include <QFontInfo>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QStyle>
#include <QStyleOptionButton>
#include <QScreen>

#include <algorithm>
#include <memory>
#include <utility>

namespace {

// "걸린시간은 <seconds> 초 입니다." with eight decimals.
const QRegularExpression Sentence(u"^걸린시간은 (-?\\d+\\.\\d{8}) 초 입니다\\.$"_qs);

}  // namespace

// The window as a person meets it: each test function gets a window of
// its own, created (and so calibrated) and shown as the program does, then
// clicked and typed at; the rows of one function share it.
class TestMainWindow : public QObject {
    Q_OBJECT

    std::unique_ptr<TForm1> Form;
    QByteArray FormMadeFor;
    // A handler that fails opens a modal box; it is answered at once and
    // fails the test instead of waiting for somebody to close it.
    TErrorBoxes Boxes;

    QWidget* Window() const { return WidgetOf(Form.get()); }
    QLabel* Label(const char* Name) const { return Window()->findChild<QLabel*>(Name); }
    QPushButton* Button(const char* Name) const { return Window()->findChild<QPushButton*>(Name); }

    QStringList LabelTexts() const
    {
        return {Label("Label1")->text(), Label("Label2")->text(), Label("Label3")->text()};
    }

    void ActivateWindow()
    {
        QApplication::setActiveWindow(Window());
        QVERIFY(QTest::qWaitForWindowActive(Window()));
    }

    double SecondsShownBy(const char* LabelName) const
    {
        const QRegularExpressionMatch Match = Sentence.match(Label(LabelName)->text());
        return Match.hasMatch() ? Match.captured(1).toDouble() : qQNaN();
    }

private slots:
    void init()
    {
        if (Form && FormMadeFor == QTest::currentTestFunction())
            return;
        Form = NewForm<TForm1>();
        FormMadeFor = QTest::currentTestFunction();
        Form->Show();
        QVERIFY(QTest::qWaitForWindowExposed(Window()));
    }

    void cleanup()
    {
        const QList<TErrorBoxSeen> Seen = std::exchange(Boxes.Seen, {});
        QVERIFY2(Seen.isEmpty(), qPrintable("an error box opened: " + Seen.value(0).Text));
    }

    void calibratedBeforeShown() { QVERIFY(Form->Meter.TicksPerSecond > 0); }

    // Its size, place, font and controls are rows of the conformance
    // table (tests/conformance/).
    void windowShowsTheIcon()
    {
        const QIcon Icon = Window()->windowIcon();
        QVERIFY(Icon.availableSizes().contains(QSize(32, 32)));
        QCOMPARE(Icon.pixmap(32, 32).toImage().pixelColor(15, 18), QColor(Qt::black));
        QCOMPARE(Window()->devicePixelRatioF(), 1.0);
    }

    void labelsStartWithDotsAtTheirPlaces_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QPoint>("place");
        QTest::newRow("Label1") << "Label1" << QPoint(144, 15);
        QTest::newRow("Label2") << "Label2" << QPoint(144, 48);
        QTest::newRow("Label3") << "Label3" << QPoint(144, 81);
    }

    void labelsStartWithDotsAtTheirPlaces()
    {
        QFETCH(QString, name);
        QFETCH(QPoint, place);
        QLabel* Control = Label(name.toLatin1());
        QVERIFY(Control);
        QCOMPARE(Control->text(), QString("..."));
        QCOMPARE(Control->pos(), place);
        // Fitted in its own font by the time the window shows, whatever face
        // stands in for the description's.
        QVERIFY(Control->width() >= Control->fontMetrics().horizontalAdvance("..."));
        QVERIFY(Control->height() >= Control->fontMetrics().height());
        QCOMPARE(Control->focusPolicy(), Qt::NoFocus);
    }

    // Run under the machine's fonts and under sets of fonts the tests make
    // (tests/CMakeLists.txt), which say what face they expect.
    void everyControlShowsItsWholeText_data()
    {
        QTest::addColumn<QString>("name");
        for (const char* Name : {"Label1", "Label2", "Label3", "Button1", "Button2", "Button3", "Button4"})
            QTest::newRow(Name) << Name;
    }

    void everyControlShowsItsWholeText()
    {
        QFETCH(QString, name);
        auto* Control = Window()->findChild<QWidget*>(name);
        QVERIFY(Control);
        const QFontMetrics Metrics = Control->fontMetrics();
        const QString Face = QFontInfo(Control->font()).family();
        // A set whose fonts are not installed (scripts/packages/tests.list)
        // has none at all, where every check below would hold of nothing.
        QVERIFY2(!Face.isEmpty(), "no font to draw in");
        const QString Expected = qEnvironmentVariable("EXPENDTIME_TEST_FACE");
        if (!Expected.isEmpty())
            QCOMPARE(Face, Expected);
        // A face the user forces is the user's choice.
        const bool Monospace = Metrics.horizontalAdvance("iiiiiiiiii") == Metrics.horizontalAdvance("MMMMMMMMMM");
        if (!qEnvironmentVariableIsSet("EXPENDTIME_TEST_FORCED_FONT"))
            QVERIFY2(Monospace == qEnvironmentVariableIsSet("EXPENDTIME_TEST_ONLY_MONOSPACE"), qPrintable(Face));

        if (auto* Text = qobject_cast<QLabel*>(Control)) {
            QVERIFY(Text->width() >= Metrics.horizontalAdvance(Text->text()));
            QVERIFY(Text->height() >= Metrics.height());
            QCOMPARE(LabelLettersWithoutInk(Text), QString());
            return;
        }

        // A button's caption is drawn whole, or ended with an ellipsis when
        // the inside of its frame is too narrow for it; either way no letter
        // is cut at the frame or drawn over it.
        auto* Pressable = dynamic_cast<QtPushButton*>(Control);
        QVERIFY(Pressable);
        const QString Caption = Pressable->text();
        const QString Shown = Pressable->ShownText();
        // Where the style puts the caption, inside the frame and its padding.
        QStyleOptionButton Option;
        Option.initFrom(Pressable);
        Option.text = Caption;
        const QRect Inside = Pressable->style()->subElementRect(QStyle::SE_PushButtonContents, &Option, Pressable);
        if (Metrics.horizontalAdvance(Caption) <= Inside.width()) {
            QCOMPARE(Shown, Caption);
        } else {
            QVERIFY2(Shown.endsWith(QChar(0x2026)) && Caption.startsWith(Shown.chopped(1)), qPrintable(Shown));
        }
        // What it draws is what Qt's own button draws for that text, which
        // fits: the same letters in the same places. The reference stands
        // in the same window, hidden, so that it is drawn as active or not
        // as the button is, and under the pointer where the button is: on
        // a desktop the pointer may rest on the window as it opens, and a
        // style draws a button under it in other colours.
        // Held so with the pointer away from the button and resting on it.
        for (const bool Pointed : {false, true}) {
            QTest::mouseMove(Window(), Pointed ? Pressable->geometry().center() : QPoint(1, Window()->height() - 2));
            QCOMPARE(Pressable->underMouse(), Pointed);
            QPushButton Reference(Shown, Window());
            Reference.hide();
            Reference.setFont(Pressable->font());
            Reference.resize(Pressable->size());
            Reference.setAttribute(Qt::WA_UnderMouse, Pressable->underMouse());
            // Drawn as the reference is, without the focus, which a style
            // may show in the caption's colour.
            const bool Focused = Pressable->hasFocus();
            Pressable->clearFocus();
            const QImage Drawn = TextPixels(Pressable, Caption);
            if (Focused)
                Pressable->setFocus();
            QVERIFY(!Drawn.isNull());
            QVERIFY2(Drawn == TextPixels(&Reference, Shown), qPrintable(Shown + " in " + Face));
        }
    }

    void eachButtonWritesOnlyItsOwnLabel_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("label");
        QTest::newRow("for loop") << "Button2" << 1;
        QTest::newRow("while loop") << "Button3" << 2;
        QTest::newRow("sleep") << "Button1" << 0;
        QTest::newRow("for loop again") << "Button2" << 1;
    }

    void eachButtonWritesOnlyItsOwnLabel()
    {
        QFETCH(QString, button);
        QFETCH(int, label);
        const QStringList Before = LabelTexts();
        QTest::mouseClick(Button(button.toLatin1()), Qt::LeftButton);
        const QStringList After = LabelTexts();
        for (int Index = 0; Index < 3; ++Index) {
            if (Index == label)
                QVERIFY2(Sentence.match(After[Index]).hasMatch(), qPrintable(After[Index]));
            else
                QCOMPARE(After[Index], Before[Index]);
        }
    }

    void measurementsReadRight()
    {
        // The calibration timed the same one-second sleep. A busy machine
        // may keep the woken thread waiting for a processor, which the
        // reading takes in and the sleep did not.
        const std::int64_t WaitBefore = ProcessorWaitNanoseconds();
        QTest::mouseClick(Button("Button1"), Qt::LeftButton);
        const double Waited = static_cast<double>(ProcessorWaitNanoseconds() - WaitBefore) / 1e9;
        for (const char* Name : {"Button2", "Button3"})
            QTest::mouseClick(Button(Name), Qt::LeftButton);
        const double Slept = SecondsShownBy("Label1");
        QVERIFY2(Slept > 0.95 && Slept - Waited < 1.05,
                 qPrintable(Label("Label1")->text() + QStringLiteral(", %1 s of it waiting for a processor").arg(Waited)));
        QVERIFY(SecondsShownBy("Label2") > 0);
        QVERIFY(SecondsShownBy("Label3") > 0);
    }

    void labelFitsItsSentenceFromTheSameLeftEdge()
    {
        QTest::mouseClick(Button("Button1"), Qt::LeftButton);
        QLabel* Control = Label("Label1");
        QVERIFY(Sentence.match(Control->text()).hasMatch());
        QCOMPARE(Control->pos(), QPoint(144, 15));
        QVERIFY(Control->width() >= Control->fontMetrics().horizontalAdvance(Control->text()));
        QVERIFY(Control->height() >= Control->fontMetrics().height());
        QCOMPARE(Form->Label1->Width(), Control->width());
        QCOMPARE(LabelLettersWithoutInk(Control), QString());
    }

    void tabWalksTheButtons()
    {
        ActivateWindow();
        Button("Button1")->setFocus();
        QStringList Visited;
        for (int Press = 0; Press < 4; ++Press) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            Visited << QApplication::focusWidget()->objectName();
        }
        QCOMPARE(Visited, QStringList({"Button2", "Button3", "Button4", "Button1"}));
    }

    void keysPressTheFocusedButton_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("Space") << int(Qt::Key_Space);
        QTest::newRow("Return") << int(Qt::Key_Return);
        QTest::newRow("Enter") << int(Qt::Key_Enter);
    }

    void keysPressTheFocusedButton()
    {
        QFETCH(int, key);
        ActivateWindow();
        Button("Button2")->setFocus();
        Form->Label2->SetCaption("...");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
        QVERIFY2(Sentence.match(Label("Label2")->text()).hasMatch(), qPrintable(Label("Label2")->text()));
    }

    void closeButtonClosesTheWindow()
    {
        QTest::mouseClick(Button("Button4"), Qt::LeftButton);
        QVERIFY(!Window()->isVisible());
        QVERIFY(!Form->Visible());
    }
};

VCL_TEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
