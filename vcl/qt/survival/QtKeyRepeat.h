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

// Whether the server sent this press while its key was still down from
// before the receiver's window took the focus, not yet released since; or
// sent it to another window of the application. Asked once of each
// press, as Qt hands it on: each call answers for the oldest press of that
// key and time not asked of yet.
bool HeldSinceBeforeFocus(const QKeyEvent* Event, const QWidget* Receiver);
