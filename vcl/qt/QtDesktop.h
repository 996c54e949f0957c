#pragma once

// What the application tells the desktop it runs on, and what it takes
// from the desktop's settings.

#include <QIcon>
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
