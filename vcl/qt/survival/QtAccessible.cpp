#include "vcl/qt/survival/QtAccessible.h"
#include "vcl/qt/survival/QtAtSpiBus.h"
#include "vcl/qt/QtStdCtrls.h"

#include <QAccessibleWidget>
#include <QFontMetrics>

#include <algorithm>

namespace {

using TRelations = QList<QPair<QAccessibleInterface*, QAccessible::Relation>>;

// A caption as a person reads it: "&&" is an ampersand, a single "&" marks
// the mnemonic and is not read.
QString WithoutMnemonic(const QString& Caption)
{
    QString Text;
    for (qsizetype Index = 0; Index < Caption.size(); ++Index) {
        if (Caption[Index] == QLatin1Char('&') && ++Index == Caption.size())
            break;
        Text += Caption[Index];
    }
    return Text;
}

// The items a screen reader reads a label's text by, found in one pass
// over the text: every loop here steps one character at a time to the
// text's end, so every query answers. (Qt's own search for them never
// returns for some texts: a word in "..." or the sentence at the end.)
namespace TextItems {

// Whether the character at Index continues the one before it: the second
// half of a surrogate pair, or a combining mark.
bool ContinuesCharacter(const QString& Text, qsizetype Index)
{
    if (Text[Index].isLowSurrogate() && Text[Index - 1].isHighSurrogate())
        return true;
    return Text[Index].isMark();
}

bool IsWordCharacter(const QString& Text, qsizetype Index)
{
    const QChar Character = Text[Index];
    if (Character.isSurrogate())
        return true;
    return Character.isLetterOrNumber() || Character.isMark() || Character == QLatin1Char('_');
}

// Word characters, and a point, comma or apostrophe between two of them
// ("1.00000012", "don't"): a number with its decimals is one word.
bool InWord(const QString& Text, qsizetype Index)
{
    if (IsWordCharacter(Text, Index))
        return true;
    const QChar Character = Text[Index];
    const bool Joins = Character == QLatin1Char('.') || Character == QLatin1Char(',') ||
                       Character == QLatin1Char('\'') || Character == QChar(0x2019);
    return Joins && Index > 0 && Index + 1 < Text.size() && IsWordCharacter(Text, Index - 1) &&
           IsWordCharacter(Text, Index + 1);
}

bool EndsLine(const QString& Text, qsizetype Index)
{
    const QChar Character = Text[Index];
    if (Character == QLatin1Char('\r'))
        return Index + 1 == Text.size() || Text[Index + 1] != QLatin1Char('\n');
    return Character == QLatin1Char('\n') || Character == QChar(QChar::LineSeparator) ||
           Character == QChar(QChar::ParagraphSeparator);
}

bool EndsSentence(QChar Character)
{
    switch (Character.unicode()) {
    case '.': case '!': case '?': case 0x2026: case 0x3002: case 0xff01: case 0xff0e: case 0xff1f:
        return true;
    }
    return false;
}

bool ClosesSentence(QChar Character)
{
    return Character.category() == QChar::Punctuation_Close || Character.category() == QChar::Punctuation_FinalQuote ||
           Character == QLatin1Char('"') || Character == QLatin1Char('\'');
}

// Where each item of the kind starts, in order, the first at 0. An item
// runs to the next one's start or to the end of the text: a word with the
// spaces and signs after it, a sentence with the spaces after its stop, a
// line with its line break.
QList<qsizetype> Starts(const QString& Text, QAccessible::TextBoundaryType Type)
{
    QList<qsizetype> Starts{0};
    const qsizetype Size = Text.size();
    // In a sentence: 0 reading it, 1 past its stop and closing signs, 2 in
    // the spaces after them.
    int SentenceState = 0;
    for (qsizetype Index = 1; Index < Size; ++Index) {
        bool Starting = false;
        switch (Type) {
        case QAccessible::CharBoundary:
            Starting = !ContinuesCharacter(Text, Index);
            break;
        case QAccessible::WordBoundary:
            Starting = InWord(Text, Index) && !InWord(Text, Index - 1);
            break;
        case QAccessible::SentenceBoundary: {
            const QChar Before = Text[Index - 1];
            if (EndsLine(Text, Index - 1))
                Starting = true;
            else if (EndsSentence(Before))
                SentenceState = 1;
            else if (SentenceState == 1 && ClosesSentence(Before))
                SentenceState = 1;
            else if (SentenceState >= 1 && Before.isSpace())
                SentenceState = 2;
            else
                SentenceState = 0;
            if (SentenceState == 2 && !Text[Index].isSpace())
                Starting = true;
            break;
        }
        case QAccessible::LineBoundary:
        case QAccessible::ParagraphBoundary:
            Starting = EndsLine(Text, Index - 1);
            break;
        case QAccessible::NoBoundary:
            break;
        }
        if (Starting) {
            Starts.append(Index);
            SentenceState = 0;
        }
    }
    return Starts;
}

enum class Side { Before, At, After };

// The item of the kind before, at or after Offset; -1 is the end of the
// text. The item at the end is the last one, except for a character:
// there is none there. Where there is no item, the empty text at the
// text's start (before the first) or end (after the last); an offset
// outside the text names no place, -1 and -1.
QString Item(const QString& Text, int Offset, QAccessible::TextBoundaryType Type, Side Where, int* Start, int* End)
{
    const int Size = int(Text.size());
    if (Offset == -1)
        Offset = Size;
    if (Offset < 0 || Offset > Size) {
        *Start = *End = -1;
        return {};
    }
    if (Size == 0) {
        *Start = *End = 0;
        return {};
    }
    const QList<qsizetype> ItemStarts = Starts(Text, Type);
    // The item at Offset, by its place in ItemStarts; at the end of the
    // text a character's is the one past the last.
    qsizetype At = std::upper_bound(ItemStarts.begin(), ItemStarts.end(), qsizetype(Offset)) - ItemStarts.begin() - 1;
    if (Offset == Size && Type == QAccessible::CharBoundary)
        At = ItemStarts.size();
    const qsizetype Wanted = At + (Where == Side::Before ? -1 : Where == Side::After ? 1 : 0);
    if (Wanted < 0) {
        *Start = *End = 0;
        return {};
    }
    if (Wanted >= ItemStarts.size()) {
        *Start = *End = Size;
        return {};
    }
    *Start = int(ItemStarts[Wanted]);
    *End = Wanted + 1 < ItemStarts.size() ? int(ItemStarts[Wanted + 1]) : Size;
    return Text.mid(*Start, *End - *Start);
}

}  // namespace TextItems

// Whether a text has a word to read: a label's "..." before its first
// result is a mark of nothing yet, which a screen reader would read out
// as an ellipsis.
bool SaysAnything(const QString& Text)
{
    return std::any_of(Text.begin(), Text.end(), [](QChar Character) { return Character.isLetterOrNumber(); });
}

void AddRelation(TRelations& Relations, QObject* Other, QAccessible::Relation Relation)
{
    if (QAccessibleInterface* Interface = Other ? QAccessible::queryAccessibleInterface(Other) : nullptr)
        Relations.append({Interface, Relation});
}

// Qt takes a bare top-level widget for a pane; a form is a window.
class AccessibleForm final : public QAccessibleWidget {
public:
    explicit AccessibleForm(QWidget* Form) : QAccessibleWidget(Form, QAccessible::Window) {}
};

// Static text, readable through the text interface, controlled by the
// control it speaks for. It has no caret and cannot be selected.
class AccessibleLabel final : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit AccessibleLabel(QtLabel* Label) : QAccessibleWidget(Label, QAccessible::StaticText) {}

    QString text(QAccessible::Text Type) const override
    {
        if (Type == QAccessible::Name && Label()->accessibleName().isEmpty())
            return Label()->text();
        return QAccessibleWidget::text(Type);
    }

    void* interface_cast(QAccessible::InterfaceType Type) override
    {
        if (Type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(Type);
    }

    TRelations relations(QAccessible::Relation Match) const override
    {
        TRelations Relations = QAccessibleWidget::relations(Match);
        if (Match & QAccessible::Controller)
            AddRelation(Relations, Label()->FocusControl, QAccessible::Controller);
        return Relations;
    }

    void selection(int, int* Start, int* End) const override { *Start = *End = 0; }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}

    QString text(int Start, int End) const override
    {
        const QString Text = Label()->text();
        Start = qBound(0, Start, int(Text.size()));
        End = End < 0 ? int(Text.size()) : qBound(Start, End, int(Text.size()));
        return Text.mid(Start, End - Start);
    }

    int characterCount() const override { return int(Label()->text().size()); }

    QString textBeforeOffset(int Offset, QAccessible::TextBoundaryType Type, int* Start, int* End) const override
    {
        return TextItems::Item(Label()->text(), Offset, Type, TextItems::Side::Before, Start, End);
    }
    QString textAtOffset(int Offset, QAccessible::TextBoundaryType Type, int* Start, int* End) const override
    {
        return TextItems::Item(Label()->text(), Offset, Type, TextItems::Side::At, Start, End);
    }
    QString textAfterOffset(int Offset, QAccessible::TextBoundaryType Type, int* Start, int* End) const override
    {
        return TextItems::Item(Label()->text(), Offset, Type, TextItems::Side::After, Start, End);
    }

    // Where the label draws the character, on the screen.
    QRect characterRect(int Offset) const override
    {
        const QString Text = Label()->text();
        if (Offset < 0 || Offset >= Text.size())
            return {};
        const QFontMetrics Metrics = Label()->fontMetrics();
        const int Left = Label()->contentsRect().left() + Metrics.horizontalAdvance(Text.left(Offset));
        const QRect Inside(Left, Label()->contentsRect().top(), Metrics.horizontalAdvance(Text.at(Offset)),
                           Metrics.height());
        return {Label()->mapToGlobal(Inside.topLeft()), Inside.size()};
    }

    int offsetAtPoint(const QPoint& Point) const override
    {
        for (int Offset = 0; Offset < characterCount(); ++Offset)
            if (characterRect(Offset).contains(Point))
                return Offset;
        return -1;
    }

    void scrollToSubstring(int, int) override {}

    QString attributes(int, int* Start, int* End) const override
    {
        *Start = 0;
        *End = characterCount();
        return {};
    }

private:
    QtLabel* Label() const { return static_cast<QtLabel*>(widget()); }
};

// A push button that controls the label speaking for it, and describes
// itself with that label's text: the result of a press reaches a screen
// reader on the button that has the focus.
class AccessibleButton final : public QAccessibleWidget {
public:
    explicit AccessibleButton(QtPushButton* Button) : QAccessibleWidget(Button, QAccessible::Button) {}

    QString text(QAccessible::Text Type) const override
    {
        if (Type == QAccessible::Name && Button()->accessibleName().isEmpty())
            return WithoutMnemonic(Button()->text());
        if (Type == QAccessible::Description && Button()->accessibleDescription().isEmpty()) {
            const QtLabel* Label = QtLabel::SpeakingFor(Button());
            return Label && SaysAnything(Label->text()) ? Label->text() : QString();
        }
        return QAccessibleWidget::text(Type);
    }

    QAccessible::State state() const override
    {
        QAccessible::State State = QAccessibleWidget::state();
        State.pressed = Button()->isDown();
        return State;
    }

    TRelations relations(QAccessible::Relation Match) const override
    {
        TRelations Relations = QAccessibleWidget::relations(Match);
        if (Match & QAccessible::Controlled)
            AddRelation(Relations, QtLabel::SpeakingFor(Button()), QAccessible::Controlled);
        return Relations;
    }

    QStringList actionNames() const override
    {
        return QStringList(pressAction()) + QAccessibleWidget::actionNames();
    }

    void doAction(const QString& Action) override
    {
        // Pressed as a click would, after the screen reader's call returns.
        if (Action == pressAction())
            Button()->animateClick();
        else
            QAccessibleWidget::doAction(Action);
    }

private:
    QtPushButton* Button() const { return static_cast<QtPushButton*>(widget()); }
};

QAccessibleInterface* AccessibleFor(const QString&, QObject* Object)
{
    if (auto* Label = dynamic_cast<QtLabel*>(Object))
        return new AccessibleLabel(Label);
    if (auto* Button = dynamic_cast<QtPushButton*>(Object))
        return new AccessibleButton(Button);
    // The only bare top-level widgets the backend makes are its forms.
    auto* Widget = qobject_cast<QWidget*>(Object);
    if (Widget && Widget->isWindow() && Widget->metaObject() == &QWidget::staticMetaObject)
        return new AccessibleForm(Widget);
    return nullptr;
}

}  // namespace

void InstallAccessibility()
{
    QAccessible::installFactory(AccessibleFor);
    GuardAccessibilityBus();
}
