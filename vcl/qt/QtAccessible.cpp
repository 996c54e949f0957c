#include "vcl/qt/QtAccessible.h"
#include "vcl/qt/QtStdCtrls.h"

#include <QAccessibleWidget>
#include <QFontMetrics>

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
        if (Type == QAccessible::Description && Button()->accessibleDescription().isEmpty())
            if (const QtLabel* Label = QtLabel::SpeakingFor(Button()))
                return Label->text();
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

void InstallAccessibility() { QAccessible::installFactory(AccessibleFor); }
