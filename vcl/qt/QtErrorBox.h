#pragma once

// The application's error box.

#include <QString>

// A modal box with the error icon, the text as plain text and one OK
// button, titled with the application's name, over the active window; it
// returns when the box is answered. It fits on the primary monitor's work
// area at any density.
void ShowErrorBox(const QString& Text);
