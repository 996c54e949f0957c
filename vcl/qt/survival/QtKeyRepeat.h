#pragma once

// What keeps a held key one press on X, for the backend's buttons.

class QKeyEvent;
class QWidget;

// Asks the X server, where the application runs on one, to send a held
// key's repeats as presses alone, without the release before each that
// Qt would have to tell from a real one; elsewhere it does nothing.
void UseDetectableAutoRepeat();

// On X, has the server say which keys are down each time the window takes
// the focus: a key pressed elsewhere and still held then sends its
// repeats here as presses.
void WatchKeysDownAtFocus(QWidget* TopLevel);

// Whether the key was down already as the receiver's window took the
// focus, and has not been released since; or the server sent this press to
// another window of the application.
bool HeldSinceBeforeFocus(const QKeyEvent* Event, const QWidget* Receiver);
