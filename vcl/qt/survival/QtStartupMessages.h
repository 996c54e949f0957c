#pragma once

// Qt ends the process through its fatal message, with a core dump and
// advice to reinstall, when no platform plugin can start. While a
// QtStartupMessages lives (while the application object is made), what
// Qt and the libraries under it write to standard error is therefore
// held back, and Qt's messages are kept. A fatal one becomes one line
// saying what was tried, and the process ends with status 1 right there:
// nothing can unwind out of Qt's start-up, and nothing of the program is
// running yet. Otherwise what was held is written once the application
// stands.

#include <QString>

class QtStartupMessages {
public:
    QtStartupMessages(int Argc, char** Argv);
    ~QtStartupMessages();
    QtStartupMessages(const QtStartupMessages&) = delete;
    QtStartupMessages& operator=(const QtStartupMessages&) = delete;

    // The X display the X platform was asked to open: Qt's -display
    // option, else (and where the option is empty) DISPLAY; null where
    // neither names one.
    static const char* XDisplayName();

    // "<program>: Cannot open a window: <Problem>." on standard error,
    // what was held back dropped, and the process ends with status 1.
    [[noreturn]] static void EndWithProblem(const QString& Problem);
};
