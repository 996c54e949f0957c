#include "unitAppMain.h"

#include "TestMain.h"
#include "TextInk.h"
#include "Widgets.h"
#include "vcl/FormReader.h"
#include "vcl/qt/QtStdCtrls.h"

#include <QFile>
#include <QFontInfo>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QStyle>
#include <QStyleOptionButton>

#include <cstdlib>
#include <memory>

// The program's window described in another face or height, as the row
// of tests/font_sets.cmake that runs it names them (the description's own
// where it names none), under that row's fonts: the face it is drawn in,
// and every caption and result drawn whole, letter by letter.
class TestFontChoice : public QObject {
    Q_OBJECT

    std::unique_ptr<TForm1> Form;
    QString Named = u"Tahoma"_qs;
    int Height = -11;

    QWidget* Window() const { return WidgetOf(Form.get()); }

    static bool Monospaced(const QFont& Font)
    {
        const QFontMetrics Metrics(Font);
        return Metrics.horizontalAdvance(u"iiiiiiiiii"_qs) == Metrics.horizontalAdvance(u"MMMMMMMMMM"_qs);
    }

    // The face the row expects the window in, as this set of fonts draws
    // it; the face drawn where the row names none.
    static QFont ExpectedFace(const QFont& Drawn)
    {
        QFont Face = Drawn;
        if (qEnvironmentVariableIsSet("EXPENDTIME_TEST_FACE"))
            Face.setFamily(qEnvironmentVariable("EXPENDTIME_TEST_FACE"));
        return Face;
    }

private slots:
    void initTestCase()
    {
        if (qEnvironmentVariableIsSet("EXPENDTIME_TEST_FONT_NAME"))
            Named = qEnvironmentVariable("EXPENDTIME_TEST_FONT_NAME");
        if (qEnvironmentVariableIsSet("EXPENDTIME_TEST_FONT_HEIGHT"))
            Height = qEnvironmentVariableIntValue("EXPENDTIME_TEST_FONT_HEIGHT");
        QFile Resource(u":/forms/TFORM1"_qs);
        QVERIFY(Resource.open(QIODevice::ReadOnly));
        QString Description = QString::fromLatin1(Resource.readAll());
        const QString DescribedFace = u"Font.Name = 'Tahoma'"_qs;
        const QString DescribedHeight = u"Font.Height = -11"_qs;
        QVERIFY(Description.contains(DescribedFace) && Description.contains(DescribedHeight));
        Description.replace(DescribedFace, u"Font.Name = '%1'"_qs.arg(Named))
            .replace(DescribedHeight, u"Font.Height = %1"_qs.arg(Height));

        Form = std::make_unique<TForm1>(nullptr);
        const QByteArray Text = Description.toLatin1();
        ReadComponent(*Form, AnsiString(Text.constData(), static_cast<std::size_t>(Text.size())), TForm1::Published);
        Form->DoCreate();
        Form->Show();
        QVERIFY(QTest::qWaitForWindowExposed(Window()));
    }

    void drawnInTheFaceExpected_data()
    {
        QTest::addColumn<QString>("name");
        for (const char* Name : {"Label1", "Label2", "Label3", "Button1", "Button2", "Button3", "Button4"})
            QTest::newRow(Name) << Name;
    }

    void drawnInTheFaceExpected()
    {
        QFETCH(QString, name);
        auto* Control = Window()->findChild<QWidget*>(name);
        QVERIFY(Control);
        const QFontInfo Drawn(Control->font());
        const QString Expected = qEnvironmentVariable("EXPENDTIME_TEST_FACE");
        if (!Expected.isEmpty())
            QCOMPARE(Drawn.family(), Expected);
        // A positive height is the cell's, taken as the characters' own.
        QCOMPARE(Drawn.pixelSize(), std::abs(Height));
    }

    void everyCaptionDrawnWhole_data() { drawnInTheFaceExpected_data(); }

    // Each letter leaves ink where it stands; in a proportional face every
    // button's caption fits whole, with no ellipsis.
    void everyCaptionDrawnWhole()
    {
        QFETCH(QString, name);
        auto* Control = Window()->findChild<QWidget*>(name);
        QVERIFY(Control);
        if (auto* Label = qobject_cast<QLabel*>(Control)) {
            QCOMPARE(LabelLettersWithoutInk(Label), QString());
            return;
        }
        auto* Button = dynamic_cast<QtPushButton*>(Control);
        QVERIFY(Button);
        const QString Shown = Button->ShownText();
        if (!Monospaced(ExpectedFace(Button->font())))
            QCOMPARE(Shown, Button->text());
        // Centred in the inside of the frame, as the style sets it.
        QStyleOptionButton Option;
        Option.initFrom(Button);
        Option.text = Shown;
        const QRect Inside = Button->style()->subElementRect(QStyle::SE_PushButtonContents, &Option, Button);
        const qreal Left = Inside.x() + (Inside.width() - QFontMetricsF(Button->font()).horizontalAdvance(Shown)) / 2;
        Button->clearFocus();
        QCOMPARE(LettersWithoutInk(TextPixels(Button, Button->text()), Left, Button->font(), Shown), QString());
    }

    // The Korean of the sentence falls back to a face that has it, as
    // fontconfig has it fall back; its figures are in the window's face.
    void resultDrawnWhole()
    {
        QTest::mouseClick(Window()->findChild<QPushButton*>("Button2"), Qt::LeftButton);
        auto* Result = Window()->findChild<QLabel*>("Label2");
        QVERIFY2(QRegularExpression(u"^걸린시간은 \\d+\\.\\d{8} 초 입니다\\.$"_qs).match(Result->text()).hasMatch(),
                 qPrintable(Result->text()));
        QCOMPARE(LabelLettersWithoutInk(Result), QString());
    }

    // However many families are installed, no more faces are opened than
    // where a stand-in of the list is: one or two tried, the one chosen
    // and the Korean's fallback. Each face looked at maps its file once
    // more, even a file under several families' names.
    void fewFontsMapped()
    {
        QFile Maps(u"/proc/self/maps"_qs);
        QVERIFY(Maps.open(QIODevice::ReadOnly));
        static const QRegularExpression FontFile(u"\\s(/\\S+\\.(ttf|ttc|otf|pfb|pfa|t1))$"_qs,
                                                 QRegularExpression::CaseInsensitiveOption);
        QStringList Files;  // one for each mapping
        for (const QString& Line : QString::fromLocal8Bit(Maps.readAll()).split(u'\n')) {
            const QRegularExpressionMatch Match = FontFile.match(Line);
            if (Match.hasMatch())
                Files.append(Match.captured(1));
        }
        QVERIFY2(Files.size() <= 4, qPrintable(QString::number(Files.size()) + u" mapped: "_qs + Files.join(u", "_qs)));
    }
};

VCL_TEST_MAIN(TestFontChoice)
#include "tst_fontchoice.moc"
