#pragma once

// What the conformance table asks of a backend to see a row: each driver
// reads what a person would see in its window system (or what the
// recording backend was told) and gives input the way that window system
// does. The rows (Rows.cpp) are the same for every backend.

#include "vcl/Forms.h"
#include "vcl/Peers.h"

#include <functional>
#include <string>
#include <vector>

enum class TBackend { Recording, QtOffscreen, QtX, Win32Wine };

// The screen a row needs: its monitors' work areas, the primary first
// (none: the backend's own), and their density (0: the backend's own).
struct TScreen {
    int MonitorCount = 0;
    TPeerRect Monitors[2] = {};
    int Density = 0;
};

// Enter is the main keyboard's, KeypadEnter the number pad's.
enum class TKey { Enter, KeypadEnter, Space, Tab };

// The font and colours a control draws its text in, as the window system
// shows them; a colour is named by the system colour it is ("clBtnFace",
// "clWindowText"), else "other".
struct TSeenAppearance {
    std::string FontName;
    int FontPixels = 0;
    bool Bold = false;
    std::string TextColour;
    std::string Background;
};

class TDriver {
public:
    virtual ~TDriver() = default;
    virtual TBackend Backend() const = 0;

    // In the parent, around a row's own process: what only a new process
    // takes (a density Windows reads at start).
    virtual void BeforeProcess(const TScreen&) {}
    virtual void AfterProcess() {}
    // In the row's process, before the application is initialized.
    virtual void UseScreen(const TScreen& Screen) = 0;

    // Runs the application's loop with Form as its main window; Steps run
    // inside it once the window is shown, and the window is closed after
    // them unless they ended the run.
    virtual void Run(TForm& Form, const std::function<void()>& Steps) = 0;
    // Does something to the class files where their window system wants it
    // done (its own thread).
    virtual void Do(const std::function<void()>& Action) { Action(); }

    virtual TPeerRect PrimaryArea() = 0;
    // The form's outer rectangle on the desktop; a control's in its parent.
    virtual TPeerRect Place(TControl& Control) = 0;
    // A form's title, a control's text.
    virtual std::string Caption(TControl& Control) = 0;
    virtual bool Shown(TForm& Form) = 0;
    virtual TSeenAppearance Appearance(TControl& Control) = 0;
    // The size the control's caption takes in its font, as the window
    // system measures text: its width, and a line's height.
    virtual TPeerSize TextSize(TControl& Control) = 0;

    // Makes the form the active window and waits until it is.
    virtual void Activate(TForm& Form) = 0;
    // Another window of the desktop becomes the active one.
    virtual void ActivateAnother() = 0;
    // The control with the keyboard focus, of Form's (nullptr for none).
    virtual TControl* Focused(TForm& Form) = 0;
    // A key on the focused control, held for Repeats repeats.
    virtual void Press(TKey Key, int Repeats = 0) = 0;
    virtual void Click(TControl& Button) = 0;
    // The window system's own close request (the close box).
    virtual void RequestClose(TForm& Form) = 0;
    // The error boxes opened since the last call, each answered with OK.
    virtual std::vector<std::string> TakeErrorBoxes() = 0;
    // What a screen reader hears with the control, beside its own text.
    virtual std::string ReaderDescription(TControl& Control) = 0;
};

TDriver& TheDriver();

// Runs this program again with one argument, in a process of its own,
// and answers its exit status.
int RunApart(const char* Program, const std::string& Argument);

// The form's controls, in the order they were made.
inline std::vector<TControl*> ControlsOf(TForm& Form)
{
    std::vector<TControl*> Controls;
    for (int Index = 0; Index < Form.ComponentCount(); ++Index)
        if (auto* Control = dynamic_cast<TControl*>(Form.Components(Index)))
            Controls.push_back(Control);
    return Controls;
}
