#include "vcl/win32/Win32Peer.h"

#include "vcl/system/Clock.h"

namespace {

// A control's window, made in the parking window until it is given its
// own parent. Buttons' identifiers start above those the dialog manager
// gives its own meaning (IDOK, IDCANCEL and the rest).
HWND NewControlWindow(const wchar_t* ClassName, DWORD Style)
{
    static int NextIdentifier = 100;
    return CreateWindowExW(0, ClassName, L"", WS_CHILD | WS_VISIBLE | Style, 0, 0, 0, 0, ParkingWindow(),
                           reinterpret_cast<HMENU>(static_cast<INT_PTR>(NextIdentifier++)), GetModuleHandleW(nullptr),
                           nullptr);
}

// The button class's own procedure, which each button's goes on to. Kept
// in the process: a subclass's data kept in a window property could be
// overwritten by any other program.
WNDPROC ButtonClassProcedure = nullptr;

LRESULT CALLBACK ButtonProcedure(HWND Window, UINT Message, WPARAM WParam, LPARAM LParam);

class Win32ButtonPeer final : public Win32WindowPeer<TButtonPeer>, public Win32Clickable {
public:
    Win32ButtonPeer() : Win32WindowPeer(NewControlWindow(L"BUTTON", BS_PUSHBUTTON))
    {
        const auto Previous = reinterpret_cast<WNDPROC>(
            SetWindowLongPtrW(Window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(ButtonProcedure)));
        if (!Previous)
            throw Exception("Cannot create a button");
        ButtonClassProcedure = Previous;
    }

    // Under Wine the first read of the performance counter after the
    // program sat idle costs microseconds. Read here once, that cost falls
    // before the handler's first counter reading, not between its two.
    void Clicked() override
    {
        SleepClockNow();
        OnClick();
    }

    // The label that shows the button's result, if any.
    HWND Label = nullptr;
};

// A screen reader asking for a button's accessible object is given the
// system's own, described by the label that shows the button's result.
LRESULT CALLBACK ButtonProcedure(HWND Window, UINT Message, WPARAM WParam, LPARAM LParam)
{
    try {
        if (Message == WM_GETOBJECT)
            if (auto* Button = dynamic_cast<Win32ButtonPeer*>(PeerOfWindow(Window)); Button && Button->Label) {
                LRESULT Result = 0;
                if (AnswerDescribed(Window, WParam, LParam, Button->Label, Result))
                    return Result;
            }
    } catch (...) {
        KeepEscapedException();
    }
    return CallWindowProcW(ButtonClassProcedure, Window, Message, WParam, LParam);
}

Win32ButtonPeer* ButtonOfWindow(HWND Window) { return dynamic_cast<Win32ButtonPeer*>(PeerOfWindow(Window)); }

class Win32LabelPeer final : public Win32WindowPeer<TLabelPeer> {
public:
    // Captions are plain text: an ampersand is shown, never taken as a
    // mnemonic, and the line never wraps.
    Win32LabelPeer() : Win32WindowPeer(NewControlWindow(L"STATIC", SS_LEFTNOWORDWRAP | SS_NOPREFIX)) {}

    ~Win32LabelPeer() override { SetFocusControl(nullptr); }

    // Told to screen readers as the button's accessible description, read
    // anew as the caption changes: MSAA, through which readers read these
    // controls, has no relation between two controls.
    void SetFocusControl(TControlPeer* Control) override
    {
        if (Win32ButtonPeer* Previous = ButtonOfWindow(SpeakingFor))
            Previous->Label = nullptr;
        auto* Button = dynamic_cast<Win32ButtonPeer*>(Control);
        SpeakingFor = Button ? Button->Window : nullptr;
        if (Button) {
            Button->Label = Window;
            DescriptionChanged(SpeakingFor);
        }
    }

    void SetCaption(const AnsiString& Caption) override
    {
        Win32WindowPeer::SetCaption(Caption);
        if (ButtonOfWindow(SpeakingFor))
            DescriptionChanged(SpeakingFor);
    }

private:
    HWND SpeakingFor = nullptr;
};

}  // namespace

std::unique_ptr<TLabelPeer> Backend::NewLabelPeer() { return std::make_unique<Win32LabelPeer>(); }

std::unique_ptr<TButtonPeer> Backend::NewButtonPeer() { return std::make_unique<Win32ButtonPeer>(); }
