#include "ProbeForm.h"

#include "Widgets.h"

#include "ErrorBoxes.h"
#include "TestMain.h"

#include <memory>
#include <stdexcept>

namespace {

// A form class whose description the program does not carry.
class TUndescribedForm : public TProbeForm {
public:
    using TProbeForm::TProbeForm;
    static const TPublishedTable Published;
};

const TPublishedTable TUndescribedForm::Published = [] {
    TPublishedTable Table = TProbeForm::Published;
    Table.ClassName = "TUndescribedForm";
    return Table;
}();

enum class Thrown { Exception, StandardException, Other, Abort };

void Throw(Thrown What)
{
    switch (What) {
    case Thrown::Exception:
        throw Exception("Boom");
    case Thrown::StandardException:
        throw std::runtime_error("Disk full");
    case Thrown::Other:
        throw 42;
    case Thrown::Abort:
        throw EAbort("quietly");
    }
}

}  // namespace

Q_DECLARE_METATYPE(Thrown)

class TestErrorBox : public QObject {
    Q_OBJECT

    std::unique_ptr<TProbeForm> Form;

    void Click(TButton* Button) { QTest::mouseClick(WidgetOf(Button), Qt::LeftButton); }

    // A shown probe form whose fourth button proves it still answers.
    bool OpenProbe()
    {
        Form = NewForm<TProbeForm>();
        Form->Actions[3] = [this] { Form->Label1->SetCaption("still here"); };
        Form->Show();
        return QTest::qWaitForWindowExposed(WidgetOf(Form.get()));
    }

    QByteArray ProbeLabel() const { return Form->Label1->Caption().c_str(); }

private slots:
    void aFormThatCannotBeCreatedLeavesNoWindow()
    {
        TUndescribedForm* Reference = nullptr;
        try {
            Application->CreateForm(Reference);
            QFAIL("a form without a description was created");
        } catch (Exception& E) {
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
        QCOMPARE(Boxes.Seen[0].Format, Qt::PlainText);
    }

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

    void cleanup() { Form.reset(); }

    void whatAHandlerThrowsIsShownAndTheWindowGoesOn_data()
    {
        QTest::addColumn<Thrown>("thrown");
        QTest::addColumn<QStringList>("boxes");
        QTest::newRow("Exception") << Thrown::Exception << QStringList{"Boom."};
        QTest::newRow("standard exception") << Thrown::StandardException << QStringList{"Disk full."};
        QTest::newRow("anything else") << Thrown::Other << QStringList{""};
        QTest::newRow("silent exception") << Thrown::Abort << QStringList{};
    }

    void whatAHandlerThrowsIsShownAndTheWindowGoesOn()
    {
        QFETCH(Thrown, thrown);
        QFETCH(QStringList, boxes);
        QVERIFY(OpenProbe());
        Form->Actions[0] = [thrown] { Throw(thrown); };
        TErrorBoxes Boxes;
        Click(Form->Button1);
        QTest::qWait(50);
        QStringList Shown;
        for (const TErrorBoxSeen& Box : Boxes.Seen)
            Shown << Box.Text;
        QCOMPARE(Shown, boxes);
        Click(Form->Button4);
        QCOMPARE(ProbeLabel(), "still here");
        QCOMPARE(Form->Clicks, (std::vector<std::string>{"Button1", "Button4"}));
    }
};

VCL_TEST_MAIN(TestErrorBox)
#include "tst_errorbox.moc"
