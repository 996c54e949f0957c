#include "vcl/win32/Win32Peer.h"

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

class Win32LabelPeer final : public Win32WindowPeer<TLabelPeer> {
public:
    // Captions are plain text: an ampersand is shown, never taken as a
    // mnemonic, and the line never wraps.
    Win32LabelPeer() : Win32WindowPeer(NewControlWindow(L"STATIC", SS_LEFTNOWORDWRAP | SS_NOPREFIX)) {}

    // Not told to Windows screen readers yet: they read the label's own
    // text, and the button's.
    void SetFocusControl(TControlPeer*) override {}
};

class Win32ButtonPeer final : public Win32WindowPeer<TButtonPeer>, public Win32Clickable {
public:
    Win32ButtonPeer() : Win32WindowPeer(NewControlWindow(L"BUTTON", BS_PUSHBUTTON)) {}

    void Clicked() override { OnClick(); }
};

}  // namespace

std::unique_ptr<TLabelPeer> Backend::NewLabelPeer() { return std::make_unique<Win32LabelPeer>(); }

std::unique_ptr<TButtonPeer> Backend::NewButtonPeer() { return std::make_unique<Win32ButtonPeer>(); }
