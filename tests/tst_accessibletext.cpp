#include "unitAppMain.h"

#include "TestMain.h"
#include "Widgets.h"

#include <QAccessible>
#include <QLabel>

#include <memory>

namespace {

// "걸린시간은 1.00000012 초 입니다." in CP949, as the program writes it.
const char ResultSentence[] = "\xb0\xc9\xb8\xb0\xbd\xc3\xb0\xa3\xc0\xba 1.00000012 \xc3\xca \xc0\xd4\xb4\xcf\xb4\xd9.";

// "start-end:text", or "start-end" for an empty one.
QString Item(int Start, int End, const QString& Text)
{
    // Packing range and text into one string lets a single list comparison cover both. An
    // out-of-range answer of -1 and -1 with no text therefore reads "-1--1", and an empty item at
    // the end of three characters reads "3-3".
    QString Said = QString::number(Start) + u'-' + QString::number(End);
    return Text.isEmpty() ? Said : Said + u':' + Text;
}

}  // namespace

// A label's text as a screen reader reads it, item by item, through the
// label's own accessible text interface: every query answers, for the
// "..." a label shows before its first result and for a result sentence.
class TestAccessibleText : public QObject {
    Q_OBJECT

    std::unique_ptr<TForm1> Form;

    QWidget* Label() const { return WidgetOf(Form->Label1); }
    QAccessibleTextInterface* Text() const
    {
        // Asked for afresh on each call, so no interface pointer is kept between tests.
        return QAccessible::queryAccessibleInterface(Label())->textInterface();
    }
    QAccessibleInterface* Button() const { return QAccessible::queryAccessibleInterface(WidgetOf(Form->Button1)); }

private slots:
    void initTestCase()
    {
        Form = NewForm<TForm1>();
        Form->Show();
        // The queries run against a label that is really on screen, not one still waiting for its
        // window.
        QVERIFY(QTest::qWaitForWindowExposed(WidgetOf(Form.get())));
        // A failure here makes QtTest skip the remaining functions, so the later ones can use the
        // pointer without checking it.
        QVERIFY(Text());
    }

    void items_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("offset");
        // The items before, at and after the offset.
        QTest::addColumn<QStringList>("items");
        const QString Dots = u"..."_qs;
        const QString Result = u"걸린시간은 1.00000012 초 입니다."_qs;
        const auto Row = [](const char* Name, const QString& Text, QAccessible::TextBoundaryType Type, int Offset,
                            const QStringList& Items) { QTest::newRow(Name) << Text << int(Type) << Offset << Items; };
        using A = QAccessible;

        Row("... char 0", Dots, A::CharBoundary, 0, {"0-0", "0-1:.", "1-2:."});
        Row("... char 1", Dots, A::CharBoundary, 1, {"0-1:.", "1-2:.", "2-3:."});
        Row("... char end-1", Dots, A::CharBoundary, 2, {"1-2:.", "2-3:.", "3-3"});
        Row("... char end", Dots, A::CharBoundary, 3, {"2-3:.", "3-3", "3-3"});
        Row("... char -1", Dots, A::CharBoundary, -1, {"2-3:.", "3-3", "3-3"});
        Row("... word 0", Dots, A::WordBoundary, 0, {"0-0", "0-3:...", "3-3"});
        Row("... word 1", Dots, A::WordBoundary, 1, {"0-0", "0-3:...", "3-3"});
        Row("... word end", Dots, A::WordBoundary, 3, {"0-0", "0-3:...", "3-3"});
        Row("... word -1", Dots, A::WordBoundary, -1, {"0-0", "0-3:...", "3-3"});
        Row("... sentence 0", Dots, A::SentenceBoundary, 0, {"0-0", "0-3:...", "3-3"});
        Row("... sentence end-1", Dots, A::SentenceBoundary, 2, {"0-0", "0-3:...", "3-3"});
        Row("... sentence end", Dots, A::SentenceBoundary, 3, {"0-0", "0-3:...", "3-3"});
        Row("... sentence -1", Dots, A::SentenceBoundary, -1, {"0-0", "0-3:...", "3-3"});
        Row("... line 1", Dots, A::LineBoundary, 1, {"0-0", "0-3:...", "3-3"});
        Row("... line end", Dots, A::LineBoundary, 3, {"0-0", "0-3:...", "3-3"});
        Row("... paragraph 0", Dots, A::ParagraphBoundary, 0, {"0-0", "0-3:...", "3-3"});
        Row("... whole -1", Dots, A::NoBoundary, -1, {"0-0", "0-3:...", "3-3"});
        Row("... past the end", Dots, A::WordBoundary, 4, {"-1--1", "-1--1", "-1--1"});
        Row("... before the start", Dots, A::CharBoundary, -2, {"-1--1", "-1--1", "-1--1"});

        // 걸린시간은 (0-5) 1.00000012 (6-15) 초 (17) 입니다. (19-22): 23.
        Row("result char 0", Result, A::CharBoundary, 0, {"0-0", "0-1:걸", "1-2:린"});
        Row("result char 1", Result, A::CharBoundary, 1, {"0-1:걸", "1-2:린", "2-3:시"});
        Row("result char middle", Result, A::CharBoundary, 11, {"10-11:0", "11-12:0", "12-13:0"});
        Row("result char end-1", Result, A::CharBoundary, 22, {"21-22:다", "22-23:.", "23-23"});
        Row("result char end", Result, A::CharBoundary, 23, {"22-23:.", "23-23", "23-23"});
        Row("result char -1", Result, A::CharBoundary, -1, {"22-23:.", "23-23", "23-23"});
        Row("result word 0", Result, A::WordBoundary, 0, {"0-0", "0-6:걸린시간은 ", "6-17:1.00000012 "});
        Row("result word 1", Result, A::WordBoundary, 1, {"0-0", "0-6:걸린시간은 ", "6-17:1.00000012 "});
        Row("result word middle", Result, A::WordBoundary, 11, {"0-6:걸린시간은 ", "6-17:1.00000012 ", "17-19:초 "});
        Row("result word at a space", Result, A::WordBoundary, 18, {"6-17:1.00000012 ", "17-19:초 ", "19-23:입니다."});
        Row("result word end-1", Result, A::WordBoundary, 22, {"17-19:초 ", "19-23:입니다.", "23-23"});
        Row("result word end", Result, A::WordBoundary, 23, {"17-19:초 ", "19-23:입니다.", "23-23"});
        Row("result word -1", Result, A::WordBoundary, -1, {"17-19:초 ", "19-23:입니다.", "23-23"});
        Row("result sentence 0", Result, A::SentenceBoundary, 0, {"0-0", "0-23:" + Result, "23-23"});
        Row("result sentence 1", Result, A::SentenceBoundary, 1, {"0-0", "0-23:" + Result, "23-23"});
        Row("result sentence middle", Result, A::SentenceBoundary, 7, {"0-0", "0-23:" + Result, "23-23"});
        Row("result sentence end-1", Result, A::SentenceBoundary, 22, {"0-0", "0-23:" + Result, "23-23"});
        Row("result sentence end", Result, A::SentenceBoundary, 23, {"0-0", "0-23:" + Result, "23-23"});
        Row("result sentence -1", Result, A::SentenceBoundary, -1, {"0-0", "0-23:" + Result, "23-23"});
        Row("result line 0", Result, A::LineBoundary, 0, {"0-0", "0-23:" + Result, "23-23"});
        Row("result line middle", Result, A::LineBoundary, 11, {"0-0", "0-23:" + Result, "23-23"});
        Row("result line end", Result, A::LineBoundary, 23, {"0-0", "0-23:" + Result, "23-23"});
        Row("result line -1", Result, A::LineBoundary, -1, {"0-0", "0-23:" + Result, "23-23"});
        Row("result paragraph end-1", Result, A::ParagraphBoundary, 22, {"0-0", "0-23:" + Result, "23-23"});
        Row("result whole 0", Result, A::NoBoundary, 0, {"0-0", "0-23:" + Result, "23-23"});
        Row("result whole end", Result, A::NoBoundary, 23, {"0-0", "0-23:" + Result, "23-23"});
        Row("result past the end", Result, A::SentenceBoundary, 24, {"-1--1", "-1--1", "-1--1"});
        Row("result before the start", Result, A::WordBoundary, -5, {"-1--1", "-1--1", "-1--1"});

        // What a caption may hold besides: two sentences on two lines, a
        // character made of two, an empty caption.
        const QString Lines = u"첫 줄. 둘째 문장!\n셋째 줄"_qs;
        Row("lines sentence 0", Lines, A::SentenceBoundary, 0, {"0-0", "0-5:첫 줄. ", "5-12:둘째 문장!\n"});
        Row("lines sentence end", Lines, A::SentenceBoundary, 16, {"5-12:둘째 문장!\n", "12-16:셋째 줄", "16-16"});
        Row("lines line middle", Lines, A::LineBoundary, 7, {"0-0", "0-12:첫 줄. 둘째 문장!\n", "12-16:셋째 줄"});
        Row("lines line end", Lines, A::LineBoundary, 16, {"0-12:첫 줄. 둘째 문장!\n", "12-16:셋째 줄", "16-16"});
        // CR LF is one line break, and a lone CR one too.
        const QString CrLf = u"첫 줄.\r\n둘째\r셋"_qs;
        Row("crlf line 0", CrLf, A::LineBoundary, 0, {"0-0", "0-6:첫 줄.\r\n", "6-9:둘째\r"});
        Row("crlf line at the LF", CrLf, A::LineBoundary, 5, {"0-0", "0-6:첫 줄.\r\n", "6-9:둘째\r"});
        Row("crlf line after a lone CR", CrLf, A::LineBoundary, 9, {"6-9:둘째\r", "9-10:셋", "10-10"});
        Row("crlf sentence at the CR", CrLf, A::SentenceBoundary, 4, {"0-0", "0-6:첫 줄.\r\n", "6-9:둘째\r"});
        Row("combining mark", u"e\u0301x"_qs, A::CharBoundary, 1, {"0-0", "0-2:e\u0301", "2-3:x"});
        Row("surrogate pair", u"\U0001F600."_qs, A::CharBoundary, 1, {"0-0", "0-2:\U0001F600", "2-3:."});
        Row("empty word", QString(), A::WordBoundary, 0, {"0-0", "0-0", "0-0"});
        Row("empty -1", QString(), A::SentenceBoundary, -1, {"0-0", "0-0", "0-0"});
    }

    // The text goes straight into the Qt label, so these rows test its text interface without the
    // caption's conversion.
    void items()
    {
        QFETCH(QString, text);
        QFETCH(int, type);
        QFETCH(int, offset);
        QFETCH(QStringList, items);
        static_cast<QLabel*>(Label())->setText(text);
        QAccessibleTextInterface* Interface = Text();
        const auto Boundary = QAccessible::TextBoundaryType(type);
        // No row expects -7, so a first query that leaves its range unwritten shows up as a
        // mismatch.
        int Start = -7, End = -7;
        QStringList Found;
        QString Said = Interface->textBeforeOffset(offset, Boundary, &Start, &End);
        Found << Item(Start, End, Said);
        Said = Interface->textAtOffset(offset, Boundary, &Start, &End);
        Found << Item(Start, End, Said);
        Said = Interface->textAfterOffset(offset, Boundary, &Start, &End);
        Found << Item(Start, End, Said);
        QCOMPARE(Found, items);
    }

    // Before its first result a button says nothing but its name, not
    // the "..." its label shows; then it says the result. (That the
    // result is announced is seen over AT-SPI, by tst_accessibility.)
    void descriptionOnlyOfAResult()
    {
        Form->Label1->SetCaption("...");
        QCOMPARE(Button()->text(QAccessible::Description), QString());
        // The caption goes in as CP949 bytes and is expected back as Unicode, so a wrong
        // conversion fails here too.
        Form->Label1->SetCaption(ResultSentence);
        QCOMPARE(Button()->text(QAccessible::Description), u"걸린시간은 1.00000012 초 입니다."_qs);
    }
};

// All rows run in one process. The test object, and the form it owns, is destroyed before the
// application object created ahead of it.
VCL_TEST_MAIN(TestAccessibleText)
#include "tst_accessibletext.moc"
