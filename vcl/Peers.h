#pragma once

// What the class files ask of the window system, one peer per control
// kind. Each backend (qt/, win32/) implements it; nothing here names a
// toolkit type, and a peer calls back only through the TPeerEvent
// callbacks it is given, which guard the call.

#include "vcl/Events.h"
#include "vcl/Graphics.h"
#include "vcl/System.h"

#include <memory>
#include <vector>

struct TPeerRect {
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;
};

struct TPeerSize {
    int Width = 0;
    int Height = 0;
};

class TControlPeer {
public:
    virtual ~TControlPeer() = default;

    virtual void SetName(const AnsiString& Name) = 0;
    // Relative to the parent's client area; a window's, on the desktop
    // and frame included.
    virtual void SetBounds(const TPeerRect& Bounds) = 0;
    virtual void SetCaption(const AnsiString& Caption) = 0;
    virtual void SetParent(TControlPeer* Parent) = 0;
    virtual void SetFocusable(bool Focusable) = 0;
    virtual void SetFocus() = 0;
    // The size that fits the caption as the peer draws it.
    virtual TPeerSize FittingSize() const = 0;
};

class TLabelPeer : public TControlPeer {
public:
    // The control whose result the label shows (nullptr for none): a
    // screen reader is told of the pair, and hears the label's text when
    // it reads that control.
    virtual void SetFocusControl(TControlPeer* Control) = 0;
};

class TButtonPeer : public TControlPeer {
public:
    TPeerEvent OnClick;
};

class TFormPeer : public TControlPeer {
public:
    virtual void SetAppearance(TColor Color, const TFont& Font) = 0;
    // The keyboard's way through the window's controls, first to last.
    virtual void SetTabChain(const std::vector<TControlPeer*>& Chain) = 0;
    // The form's description has been read, and its OnCreate has not yet
    // run: what the window's first show needs of the window system, and
    // not of the program, may be made ready from here on, beside the
    // program's own work.
    virtual void Loaded() = 0;
    virtual void Show() = 0;
    virtual void Close() = 0;
    virtual bool Visible() const = 0;
    // The primary monitor's work area on the desktop, and its density in
    // pixels per inch, as the window system measures them for this window.
    virtual TPeerRect PrimaryMonitorArea() const = 0;
    virtual int PrimaryMonitorDensity() const = 0;

    // The window system closed the window, or Close did.
    TPeerEvent OnClosed;
};

class TApplicationPeer {
public:
    virtual ~TApplicationPeer() = default;

    // Opens the connection to the window system. When none can be reached,
    // says so in one line on standard error and ends the process with
    // status 1.
    virtual void Initialize(int& Argc, char** Argv) = 0;
    virtual bool Initialized() const = 0;
    // Dispatches the window system's events until Quit.
    virtual void Run() = 0;
    virtual void Quit() = 0;
    // The error box, titled with the application's name.
    virtual void ShowError(const AnsiString& Text) = 0;
};

// What a backend defines, and all it does to make peers. The class files
// ask it for a control's peer only while the application is initialized,
// so a backend checks nothing of the kind itself.
namespace Backend {
std::unique_ptr<TApplicationPeer> NewApplicationPeer();
std::unique_ptr<TFormPeer> NewFormPeer();
std::unique_ptr<TLabelPeer> NewLabelPeer();
std::unique_ptr<TButtonPeer> NewButtonPeer();
}  // namespace Backend

// The class files' way to a control's peer, the same on every backend:
// each raises Exception unless the application object is there and
// initialized.
std::unique_ptr<TFormPeer> NewFormPeer();
std::unique_ptr<TLabelPeer> NewLabelPeer();
std::unique_ptr<TButtonPeer> NewButtonPeer();
