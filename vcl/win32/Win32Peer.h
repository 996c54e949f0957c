#pragma once

// The Win32 side of the layer's peers, for the backend's own files and for
// its tests. Everything here speaks the wide API: the program's text is
// CP949 and is handed to Windows in UTF-16, so that it reads right whatever
// code page the system runs in.

// The layer's headers come first: <windows.h> defines macros named like
// some of the layer's functions and enumerators (FindResource,
// RegisterClass, ANSI_CHARSET, DEFAULT_CHARSET).
#include "vcl/CodePage.h"
#include "vcl/Peers.h"
#include "vcl/SysUtils.h"

#include <string>

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

std::wstring ToWideString(const AnsiString& Text);

// The window that holds a control whose window is needed before it has a
// parent of its own, or that is taken from its parent: a Win32 child
// window cannot be without one. Made the first time it is asked for.
HWND ParkingWindow();

// The font a form gives its controls; nullptr before it has one.
HFONT FontOfWindow(HWND Window);

// Windows' own code cannot unwind a C++ exception, so none may leave a
// window procedure: the procedure keeps what escaped it, and the message
// loop raises it again once the system has returned to it.
void KeepEscapedException();
void RaiseEscapedException();

// A peer that its form's window tells of a click on the peer's window.
class Win32Clickable {
public:
    virtual ~Win32Clickable() = default;
    virtual void Clicked() = 0;
};

// Owns a peer's window. Which peer a window is, the process keeps to
// itself, so that windows the backend did not make are never taken for
// its own, and nothing another program writes into a window is taken for
// a peer.
//
// A control's window is made when it is first given a parent, in that
// parent, with what the control was told until then: made elsewhere and
// moved, it would cost the window system a round trip for each move, at
// every start. A window needed before that is made in the parking window.
class Win32WindowHolder {
public:
    // A window made already: a form's.
    explicit Win32WindowHolder(HWND AWindow);
    // A control's, of the class and style given, made when it is needed.
    Win32WindowHolder(const wchar_t* AClassName, DWORD AStyle);
    virtual ~Win32WindowHolder();
    Win32WindowHolder(const Win32WindowHolder&) = delete;
    Win32WindowHolder& operator=(const Win32WindowHolder&) = delete;

    // The peer's window, made now in the parking window if it has none.
    HWND OwnWindow() const;

protected:
    bool Made() const { return Window != nullptr; }
    // Makes the window in its parent, placed and titled as told so far.
    void MakeWindow(HWND Parent) const;
    // What a control's window takes on as it is made (its subclass).
    virtual void WindowMade() const {}
    // Destroys the window, with its children, unless it is gone already.
    void DestroyOwnWindow();

    // Before the window is made, what it will be made with.
    struct Waiting {
        const wchar_t* ClassName = nullptr;
        DWORD Style = 0;
        TPeerRect Bounds{};
        std::wstring Caption;
    };
    mutable Waiting Told;
    mutable HWND Window = nullptr;
};

// The window behind a peer of this backend.
HWND WindowOfPeer(TControlPeer& Peer);

// The peer whose window this is, or nullptr for a window of no peer.
Win32WindowHolder* PeerOfWindow(HWND Window);

// Whether the message is a WM_DESTROY or WM_NCDESTROY that the backend's
// own destruction of a window did not send. Passed on, such a forgery
// would take a control's own data (a button's state, a label's text), so
// the windows' procedures drop it.
bool ForgedDestruction(UINT Message);

// Gives the control the keyboard focus, now if its form is the active
// window, else when the form next becomes active: focus set in an inactive
// window would activate it, and a window started minimised must not be.
void FocusControl(HWND Control);

// What the form's window does with the focus as it is deactivated and
// activated again: the control that had it gets it back.
// RestoreFocus answers false when no control had it.
void RememberFocus(HWND Form);
bool RestoreFocus(HWND Form);
void ForgetFocus(HWND Form);

// What every peer does the same way with its window.
template <class TPeerInterface>
class Win32WindowPeer : public TPeerInterface, public Win32WindowHolder {
public:
    using Win32WindowHolder::Win32WindowHolder;

    void SetName(const AnsiString&) override {}
    void SetBounds(const TPeerRect& Bounds) override
    {
        if (!Made()) {
            Told.Bounds = Bounds;
            return;
        }
        SetWindowPos(Window, nullptr, Bounds.Left, Bounds.Top, Bounds.Width, Bounds.Height,
                     SWP_NOZORDER | SWP_NOACTIVATE);
    }
    void SetCaption(const AnsiString& Caption) override
    {
        if (!Made()) {
            Told.Caption = ToWideString(Caption);
            return;
        }
        SetWindowTextW(Window, ToWideString(Caption).c_str());
    }
    void SetParent(TControlPeer* Parent) override
    {
        const HWND NewParent = Parent ? WindowOfPeer(*Parent) : nullptr;
        if (!Made()) {
            if (NewParent)
                MakeWindow(NewParent);
            return;
        }
        const HWND Holder = NewParent ? NewParent : ParkingWindow();
        ::SetParent(Window, Holder);
        // Stacked in the order made, as the dialog manager's Tab expects
        // where no tab order is given: a new parent puts its child on top.
        SetWindowPos(Window, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        if (const HFONT Font = FontOfWindow(Holder))
            SendMessageW(Window, WM_SETFONT, reinterpret_cast<WPARAM>(Font), TRUE);
    }
    void SetFocusable(bool Focusable) override
    {
        if (!Made()) {
            Told.Style = Focusable ? (Told.Style | WS_TABSTOP) : (Told.Style & ~DWORD{WS_TABSTOP});
            return;
        }
        const LONG_PTR Style = GetWindowLongPtrW(Window, GWL_STYLE);
        SetWindowLongPtrW(Window, GWL_STYLE, Focusable ? (Style | WS_TABSTOP) : (Style & ~LONG_PTR{WS_TABSTOP}));
    }
    void SetFocus() override { FocusControl(OwnWindow()); }
    TPeerSize FittingSize() const override;
};

// The size of a window's text as a static control draws it, in the
// window's font.
TPeerSize TextExtent(HWND Window);

template <class TPeerInterface>
TPeerSize Win32WindowPeer<TPeerInterface>::FittingSize() const
{
    return TextExtent(OwnWindow());
}

// A WM_NOTIFY to the form: a button of its own painting itself asks how
// to draw its caption (NM_CUSTOMDRAW), and is answered, true with the
// result; anything else, which may come from another process, is not read.
bool AnswerCustomDraw(HWND Form, LPARAM LParam, LRESULT& Result);

// Screen readers: a window's accessible object described by another
// window's text. AnswerDescribed answers WM_GETOBJECT for the window's
// client object, true with the result; DescriptionChanged tells readers to
// read it anew.
bool AnswerDescribed(HWND Window, WPARAM WParam, LPARAM LParam, HWND Describing, LRESULT& Result);
void DescriptionChanged(HWND Window);

// A function of a library loaded at run time; nullptr where the library or
// the function is missing.
template <class TFunction>
TFunction LibraryFunction(HMODULE Library, const char* Name)
{
    return Library ? reinterpret_cast<TFunction>(reinterpret_cast<void*>(GetProcAddress(Library, Name))) : nullptr;
}

// What the application sets up before any window is made: the form's
// window class.
void RegisterFormClass();
