#pragma once

// The widgets of the backend's labels and buttons, for its own files.

#include <QLabel>
#include <QPointer>
#include <QPushButton>

// A label that may speak for another widget, its focus control.
class QtLabel final : public QLabel {
public:
    QPointer<QWidget> FocusControl;

    // The label of the window that speaks for Control, if any.
    static QtLabel* SpeakingFor(const QWidget* Control);
};

// Qt's button clicks again on every repeat of a held Enter, each click
// a whole measurement queued behind the last; a held key is one press,
// as it is for Space. A key is held from its press on the button to its
// release: Qt's mark of a repeat is a guess on X, from the order in which
// the events reached it, and a busy machine or a long click defeats it.
// Qt draws a caption wider than the inside of the button's frame centred
// and cut off at both ends, mid-letter; this one ends it with an ellipsis
// instead, its text (what a screen reader reads) still whole.
class QtPushButton final : public QPushButton {
public:
    QtPushButton();

    // The caption as the button draws it.
    QString ShownText() const;

protected:
    void keyPressEvent(QKeyEvent* Event) override;
    void keyReleaseEvent(QKeyEvent* Event) override;
    void focusOutEvent(QFocusEvent* Event) override;
    void showEvent(QShowEvent* Event) override;
    void paintEvent(QPaintEvent* Event) override;

private:
    // The keys that press the button, down since their press here.
    QList<int> Held;
};
