/*
 * Raises exceptions through Application->ShowException and checks the error box that results. One
 * case gets its exception from a form creation that fails, the others make their own. In each, a
 * TErrorBoxes set up before the call collects what was shown in Seen, and the assertions read the
 * box's text, look and surroundings from there.
 */
#include "ProbeForm.h"

#include "ErrorBoxes.h"
#include "TestMain.h"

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
