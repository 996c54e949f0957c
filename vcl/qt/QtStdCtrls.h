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
class QtPushButton final : public QPushButton {
public:
    QtPushButton();

protected:
    void keyPressEvent(QKeyEvent* Event) override;
    void keyReleaseEvent(QKeyEvent* Event) override;
    void focusOutEvent(QFocusEvent* Event) override;

private:
    // The keys that press the button, down since their press here.
    QList<int> Held;
};

// Asks the X server, where the application runs on one, to send a held
// key's repeats as presses alone, without the release before each that
// Qt would have to tell from a real one; elsewhere it does nothing.
void UseDetectableAutoRepeat();

// Screen readers see the window as a frame named by its title, each label
// with its text, and each button with the text of the label that speaks
// for it.
void InstallAccessibility();
