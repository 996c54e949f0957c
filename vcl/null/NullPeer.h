#pragma once

// The recording backend: the peers without a window system. Each peer
// keeps what the class files asked of it (its name, bounds, caption,
// parent, font and colour, focus, tab chain, the control a label speaks
// for), and the functions below fire what a window system would (a click,
// a key, the window activated or closed) through the guarded events the
// class files gave. It is built on every system, for the tests of the
// class files' rules without a toolkit, and as the smallest whole example
// of what a backend owes the layer (vcl/Backends.md): a port starts by
// copying it.

#include "vcl/Controls.h"
#include "vcl/Peers.h"

#include <functional>
#include <string>
#include <vector>

enum class TNullKind { Form, Label, Button };

class TNullPeer;

// The one screen the recording backend reports: its primary monitor's
// work area and density, as a window system would measure them.
struct TNullScreen {
    TPeerRect Area{0, 0, 1024, 768};
    int Density = 96;
};
TNullScreen& NullScreen();

// What a peer was told, as it stands now.
struct TNullRecord {
    TNullKind Kind = TNullKind::Form;
    AnsiString Name;
    TPeerRect Bounds;
    AnsiString Caption;
    TNullPeer* Parent = nullptr;
    bool Focusable = false;
    // The font and colours it draws in: for a form, as it was given them;
    // for a control, its form's, however late either came.
    TFont Font;
    TColor Color = TColor::clBtnFace;
    bool HasAppearance = false;
    // A label's: the control it speaks for; a reader hears the label's
    // text with that control.
    TNullPeer* SpeaksFor = nullptr;
    // A form's.
    std::vector<TNullPeer*> TabChain;
    bool Visible = false;
    bool Active = false;
    TNullPeer* Focused = nullptr;  // the control with the focus, or the one to get it back
};

class TNullPeer {
public:
    virtual ~TNullPeer();
    TNullRecord Record;
    // Every call the class files made to it, in order ("SetCaption ...",
    // "FittingSize").
    std::vector<std::string> Calls;
    // The form this peer sits on, or itself for a form; nullptr unparented.
    TNullPeer* Form();
    // How many times the class files measured its caption.
    int Measured = 0;
};

// Every call the class files made to any peer, in order, each after the
// name the peer had then ("Label1: FittingSize").
std::vector<std::string>& NullCalls();

// The recording peer of a control of this backend.
TNullPeer& NullPeerOf(TControl& Control);

// The input a window system delivers, each through the peer's guarded
// events. A key goes to the focused control of the active form; a key
// held down repeats its press, and a repeated press presses nothing.
enum class TNullKey { Enter, Space, Tab, ShiftTab };
void NullClick(TControl& Button);
void NullPress(TNullKey Key, bool Repeated = false);
// Another window takes the activation, or the form gets it back.
void NullActivate(TControl& Form, bool Active);
// The window system's close request (the close box).
void NullRequestClose(TControl& Form);
// The form that is active, or nullptr.
TNullPeer* NullActiveForm();

// The application's run: dispatches what was posted, in order, until
// Quit. A run with nothing left to dispatch could never end, so it raises
// Exception instead of waiting.
void NullPost(std::function<void()> Input);

// The error boxes the application showed, each its text.
std::vector<std::string>& NullErrorBoxes();

// The resources the program carries: Name's bytes, as the build embeds
// them (vcl/null/CMakeLists.txt: expendtime_null_resources).
class TNullResource {
public:
    TNullResource(const char* Name, const char* Bytes, std::size_t Size);
};
