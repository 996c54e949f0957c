#include "vcl/qt/QtStdCtrls.h"

#include "vcl/qt/QtPeer.h"
#include "vcl/qt/survival/QtAtSpiBus.h"
#include "vcl/qt/survival/QtKeyRepeat.h"

#include <QAccessible>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QStyleOptionButton>
#include <QStylePainter>

#include <algorithm>

QtLabel* QtLabel::SpeakingFor(const QWidget* Control)
{
    if (!Control || !Control->parentWidget())
        return nullptr;
    for (QtLabel* Label : Control->parentWidget()->findChildren<QtLabel*>(Qt::FindDirectChildrenOnly))
        if (Label->FocusControl == Control)
            return Label;
    return nullptr;
}

namespace {

bool PressesButton(const QKeyEvent* Event)
{
    switch (Event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
    case Qt::Key_Select:
        return true;
    }
    return false;
}

}  // namespace

QtPushButton::QtPushButton()
{
    // Once, for the whole application, as the first button is made.
    static const bool Asked = (UseDetectableAutoRepeat(), true);
    (void)Asked;
}

void QtPushButton::keyPressEvent(QKeyEvent* Event)
{
    if (PressesButton(Event)) {
        if (Event->isAutoRepeat() || Held.contains(Event->key()) || HeldSinceBeforeFocus(Event, this)) {
            Event->accept();
            return;
        }
        Held.append(Event->key());
    }
    QPushButton::keyPressEvent(Event);
}

void QtPushButton::keyReleaseEvent(QKeyEvent* Event)
{
    // A release marked as a repeat is one for certain: the key is still down.
    if (PressesButton(Event) && !Event->isAutoRepeat())
        Held.removeAll(Event->key());
    QPushButton::keyReleaseEvent(Event);
}

void QtPushButton::focusOutEvent(QFocusEvent* Event)
{
    // A key let go elsewhere is released here too.
    Held.clear();
    QPushButton::focusOutEvent(Event);
}

void QtPushButton::showEvent(QShowEvent* Event)
{
    // Before the window is mapped, so before it can take the focus.
    WatchKeysDownAtFocus(window());
    QPushButton::showEvent(Event);
}

QString QtPushButton::ShownText() const
{
    QStyleOptionButton Option;
    initStyleOption(&Option);
    const int Room = style()->subElementRect(QStyle::SE_PushButtonContents, &Option, this).width();
    if (Option.fontMetrics.horizontalAdvance(text()) <= Room)
        return text();
    return Option.fontMetrics.elidedText(text(), Qt::ElideRight, Room);
}

void QtPushButton::paintEvent(QPaintEvent*)
{
    QStylePainter Painter(this);
    QStyleOptionButton Option;
    initStyleOption(&Option);
    Option.text = ShownText();
    Painter.drawControl(QStyle::CE_PushButton, Option);
}

namespace {

class QtLabelPeer final : public QtWidgetPeer<TLabelPeer> {
public:
    QtLabelPeer() : QtWidgetPeer(new QtLabel)
    {
        // Captions are plain text: a result or message never turns into markup.
        Label()->setTextFormat(Qt::PlainText);
        Label()->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    }

    void SetCaption(const AnsiString& Caption) override
    {
        const QString Old = Label()->text();
        const QString New = ToQString(Caption);
        if (New == Old)
            return;
        Label()->setText(New);
        // A screen reader hears the new text, on the label and on the
        // control it speaks for.
        QAccessibleTextUpdateEvent Updated(Label(), 0, Old, New);
        QAccessible::updateAccessibility(&Updated);
        if (Label()->FocusControl)
            TellDescriptionChanged(Label()->FocusControl);
    }

    void SetFocusControl(TControlPeer* Control) override
    {
        Label()->FocusControl = Control ? WidgetOfPeer(*Control) : nullptr;
    }

    // The label's own font's line and the text's advance in it, at the
    // least: Qt lays out a line of Hangul with the face that has its
    // glyphs, whose line can be shorter than the label's own font's.
    TPeerSize FittingSize() const override
    {
        AwaitFontsAhead();
        const QSize Hint = Label()->sizeHint();
        const QFontMetrics Metrics = Label()->fontMetrics();
        return {std::max(Hint.width(), Metrics.horizontalAdvance(Label()->text())),
                std::max(Hint.height(), Metrics.height())};
    }

private:
    QtLabel* Label() const { return static_cast<QtLabel*>(Widget.data()); }
};

class QtButtonPeer final : public QtWidgetPeer<TButtonPeer> {
public:
    QtButtonPeer() : QtWidgetPeer(new QtPushButton)
    {
        // Enter presses the focused button, as on the platform, not only Space.
        Button()->setAutoDefault(true);
        QObject::connect(Button(), &QPushButton::clicked, [this] { OnClick(); });
    }

    void SetCaption(const AnsiString& Caption) override { Button()->setText(ToQString(Caption)); }

private:
    QPushButton* Button() const { return static_cast<QPushButton*>(Widget.data()); }
};

}  // namespace

std::unique_ptr<TLabelPeer> Backend::NewLabelPeer() { return std::make_unique<QtLabelPeer>(); }

std::unique_ptr<TButtonPeer> Backend::NewButtonPeer() { return std::make_unique<QtButtonPeer>(); }
