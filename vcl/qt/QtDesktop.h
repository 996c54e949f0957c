#pragma once

// What the application tells the desktop it runs on, and what it takes
// from the desktop's settings.

#include <QIcon>
#include <QSize>
#include <QString>

// The application's icon, where the program carries one.
QIcon ApplicationIcon();

// The name of the program's desktop entry (without ".desktop"), where the
// program carries one: a Wayland desktop ties the window to its entry by
// this application id.
QString DesktopEntryName();

// Whether the user set one of Qt's own scaling variables (the font's
// density among them), which win over the form layer's scale: Qt then
// scales as they say, and the layer does not.
bool UserSetQtScaling();

// What makes a scaling variable the user set unusable to Qt (zero, a
// negative or infinite factor, a density that is not a whole number
// above 0), or an empty string; read before the application starts.
QString UnusableQtScaling();

// Where the user's Qt scaling makes a window of this size, in Qt's units,
// smaller than at 1x, or larger than the primary monitor's work area
// though at 1x it would fit: what to say of it; else an empty string.
QString QtScalingUndrawable(const QSize& Window);
