#include "ProbeForm.h"

#include "ErrorBoxes.h"
#include "TestMain.h"

#include <cstdlib>

namespace {

// A form class whose description the program does not carry.
class TUndescribedForm : public TProbeForm {
public:
    using TProbeForm::TProbeForm;
    static const TPublishedTable Published;
};

// A copy of the probe form's table with just the class name changed: the form's resource is looked
// up by that name, so creation fails there and not on a field or handler.
const TPublishedTable TUndescribedForm::Published = [] {
    TPublishedTable Table = TProbeForm::Published;
    Table.ClassName = "TUndescribedForm";
    return Table;
}();

}  // namespace

class TestErrorBox : public QObject {
    Q_OBJECT

    // Before any box: every test shows one.
    const QFont TitleFontAtStart = QApplication::font("QMdiSubWindowTitleBar");

private slots:
    void aFormThatCannotBeCreatedLeavesNoWindow()
    {
        TUndescribedForm* Reference = nullptr;
        try {
            Application->CreateForm(Reference);
            QFAIL("a form without a description was created");
        } catch (Exception& E) {
            // The failed creation must leave neither the caller's pointer nor the application's
            // main form set.
            QCOMPARE(Reference, nullptr);
            QCOMPARE(Application->MainForm(), nullptr);
            TErrorBoxes Boxes;
            Application->ShowException(&E);
            QCOMPARE(Boxes.Seen.size(), 1);
            QCOMPARE(Boxes.Seen[0].Text, QString("Resource TUndescribedForm not found."));
            QCOMPARE(Boxes.Seen[0].OtherVisibleWindows, 0);
        }
    }

    void theBoxIsAnErrorWithOneButtonUnderTheProgramsName()
    {
        TErrorBoxes Boxes;
        Exception Failure("Failure");
        Application->ShowException(&Failure);
        QCOMPARE(Boxes.Seen.size(), 1);
        QCOMPARE(Boxes.Seen[0].Icon, QMessageBox::Critical);
        QCOMPARE(Boxes.Seen[0].ButtonCount, 1);
        QCOMPARE(Boxes.Seen[0].Title, QString("tst_errorbox"));
        // As plain text, a message that happens to contain markup is shown literally.
        QCOMPARE(Boxes.Seen[0].Format, Qt::PlainText);
    }

    // Qt sizes the box in points: at a density no screen has (its run on
    // an X display of Xft.dpi 10000) it was 1024 x 8743 pixels, its OK
    // button far below the screen's edge. Where Qt's own box of the same
    // text fits the work area (at 96 and 192 dpi), the box is that one,
    // in size and place; else it is centred on the work area. Either way
    // its text and its button are on the work area, the text shown whole,
    // and what it changes of the application's measures to fit is as it
    // was after.
    void theBoxFitsOnTheScreenWithItsTextAndButton()
    {
        TErrorBoxes Boxes;
        Exception Failure("Resource TForm1 not found");
        Application->ShowException(&Failure);
        QCOMPARE(QApplication::font("QMdiSubWindowTitleBar"), TitleFontAtStart);
        QVERIFY(!QCoreApplication::testAttribute(Qt::AA_Use96Dpi));
        QCOMPARE(Boxes.Seen.size(), 1);
        const TErrorBoxSeen& Box = Boxes.Seen[0];
        // Qt's own box of the same text, as Qt draws and places it here.
        QMessageBox QtsOwn(QMessageBox::Critical, Box.Title, Box.Text, QMessageBox::Ok);
        QtsOwn.setTextFormat(Qt::PlainText);
        QtsOwn.show();
        const QRect QtsOwnPlace = QtsOwn.geometry();
        QtsOwn.hide();
        const QString Seen = QStringLiteral("box %1,%2 %3x%4 on a work area of %5x%6")
                                 .arg(Box.Inside.x())
                                 .arg(Box.Inside.y())
                                 .arg(Box.Inside.width())
                                 .arg(Box.Inside.height())
                                 .arg(Box.Area.width())
                                 .arg(Box.Area.height());
        QVERIFY2(Box.ClosedByOk, qPrintable(Seen));
        QVERIFY2(Box.Area.contains(Box.Inside), qPrintable(Seen));
        QVERIFY2(Box.Inside.contains(Box.Ok) && Box.Inside.contains(Box.TextPlace), qPrintable(Seen));
        if (Box.Area.size().expandedTo(QtsOwnPlace.size()) == Box.Area.size()) {
            QCOMPARE(Box.Inside, QtsOwnPlace);
        } else {
            // Off by no more than the frame the window manager adds.
            const QPoint OffCentre = Box.Inside.center() - Box.Area.center();
            const QSize Frame = Box.Frame.size() - Box.Inside.size();
            QVERIFY2(std::abs(OffCentre.x()) <= Frame.width() && std::abs(OffCentre.y()) <= Frame.height(),
                     qPrintable(Seen));
        }
        QVERIFY2(!Box.TextPlace.isEmpty() && Box.TextNeeds <= Box.TextShown,
                 qPrintable(QStringLiteral("the text needs %1 pixels and has %2").arg(Box.TextNeeds).arg(Box.TextShown)));
    }

    // The stop is added when the last character sorts after '.' (0x2E): '/' (0x2F) and digits get
    // one, '-' (0x2D), ')' and the space don't. The Hangul row ends in byte 0xF9, which must count
    // as high although it is negative as a signed char. An empty message has no last character and
    // stays empty.
    void fullStopWhenTheMessageEndsAfterOne_data()
    {
        QTest::addColumn<QByteArray>("message");
        QTest::addColumn<QString>("shown");
        QTest::newRow("letter") << QByteArray("Out of paper") << "Out of paper.";
        QTest::newRow("digit") << QByteArray("Error 42") << "Error 42.";
        QTest::newRow("full stop") << QByteArray("Done.") << "Done.";
        QTest::newRow("exclamation mark") << QByteArray("Stop!") << "Stop!";
        QTest::newRow("closing parenthesis") << QByteArray("Failed (twice)") << "Failed (twice)";
        QTest::newRow("space") << QByteArray("Trailing ") << "Trailing ";
        QTest::newRow("hyphen sorts before") << QByteArray("a-") << "a-";
        QTest::newRow("slash sorts after") << QByteArray("a/") << "a/.";
        QTest::newRow("Hangul") << QByteArray("\xbf\xc0\xb7\xf9") << u"오류."_qs;
        QTest::newRow("empty") << QByteArray("") << "";
    }

    void fullStopWhenTheMessageEndsAfterOne()
    {
        QFETCH(QByteArray, message);
        QFETCH(QString, shown);
        TErrorBoxes Boxes;
        Exception Failure(AnsiString(message.constData(), static_cast<std::size_t>(message.size())));
        Application->ShowException(&Failure);
        QCOMPARE(Boxes.Seen.size(), 1);
        QCOMPARE(Boxes.Seen[0].Text, shown);
    }

};

VCL_TEST_MAIN(TestErrorBox)
#include "tst_errorbox.moc"
