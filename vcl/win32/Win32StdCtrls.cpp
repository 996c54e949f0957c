#include "vcl/win32/Win32Peer.h"

#include "vcl/system/Clock.h"

#include <commctrl.h>

#include <utility>

namespace {

// The classes' own procedures, which each control's goes on to. Kept in
// the process: a subclass's data kept in a window property could be
// overwritten by any other program.
WNDPROC ButtonClassProcedure = nullptr;
WNDPROC LabelClassProcedure = nullptr;

// Puts the procedure in front of the window's class's, which it answers.
WNDPROC Subclass(HWND Window, WNDPROC Procedure)
{
    const auto Previous =
        reinterpret_cast<WNDPROC>(SetWindowLongPtrW(Window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(Procedure)));
    if (!Previous)
        throw Exception("Cannot create a control");
    return Previous;
}

LRESULT CALLBACK ButtonProcedure(HWND Window, UINT Message, WPARAM WParam, LPARAM LParam);

// The button whose class's procedure runs on this thread, if any: a
// button paints itself, and asks its parent how (NM_CUSTOMDRAW), only from
// there. A WM_NOTIFY at any other time may come from another process, its
// pointer meaning nothing here.
thread_local HWND ButtonAtWork = nullptr;

// A caption wider than the button leaves it room is drawn shortened with
// an ellipsis where the system's own would be cut at both ends; the window
// text, which screen readers read, stays whole. Answers false where the
// whole caption fits, for the system to draw it.
bool DrawnShortened(const NMCUSTOMDRAW& Draw)
{
    const int Length = GetWindowTextLengthW(Draw.hdr.hwndFrom);
    std::wstring Caption(static_cast<std::size_t>(Length) + 1, L'\0');
    Caption.resize(static_cast<std::size_t>(GetWindowTextW(Draw.hdr.hwndFrom, Caption.data(), Length + 1)));
    // Inside the frame, with a margin as wide again.
    RECT Room = Draw.rc;
    InflateRect(&Room, -2 * GetSystemMetrics(SM_CXEDGE), -GetSystemMetrics(SM_CYEDGE));
    const auto Hidden = static_cast<UINT>(SendMessageW(Draw.hdr.hwndFrom, WM_QUERYUISTATE, 0, 0));
    const UINT Flags = DT_CENTER | DT_VCENTER | DT_SINGLELINE | (Hidden & UISF_HIDEACCEL ? DT_HIDEPREFIX : 0);
    RECT Needed{0, 0, 0, 0};
    DrawTextW(Draw.hdc, Caption.c_str(), static_cast<int>(Caption.size()), &Needed, DT_CALCRECT | Flags);
    if (Needed.right - Needed.left <= Room.right - Room.left)
        return false;
    if (Draw.uItemState & CDIS_SELECTED)
        OffsetRect(&Room, 1, 1);
    SetBkMode(Draw.hdc, TRANSPARENT);
    SetTextColor(Draw.hdc, GetSysColor(Draw.uItemState & CDIS_DISABLED ? COLOR_GRAYTEXT : COLOR_BTNTEXT));
    DrawTextW(Draw.hdc, Caption.c_str(), static_cast<int>(Caption.size()), &Room, Flags | DT_END_ELLIPSIS);
    if ((Draw.uItemState & CDIS_FOCUS) && !(Hidden & UISF_HIDEFOCUS)) {
        RECT Focus = Draw.rc;
        InflateRect(&Focus, -GetSystemMetrics(SM_CXEDGE) - 1, -GetSystemMetrics(SM_CYEDGE) - 1);
        DrawFocusRect(Draw.hdc, &Focus);
    }
    return true;
}

LRESULT CALLBACK LabelProcedure(HWND Window, UINT Message, WPARAM WParam, LPARAM LParam)
{
    if (ForgedDestruction(Message))
        return 0;
    return CallWindowProcW(LabelClassProcedure, Window, Message, WParam, LParam);
}

class Win32ButtonPeer final : public Win32WindowPeer<TButtonPeer>, public Win32Clickable {
public:
    Win32ButtonPeer() : Win32WindowPeer(L"BUTTON", BS_PUSHBUTTON) {}

    void WindowMade() const override { ButtonClassProcedure = Subclass(Window, ButtonProcedure); }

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
    if (ForgedDestruction(Message))
        return 0;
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
    const HWND Outer = std::exchange(ButtonAtWork, Window);
    const LRESULT Result = CallWindowProcW(ButtonClassProcedure, Window, Message, WParam, LParam);
    ButtonAtWork = Outer;
    return Result;
}

Win32ButtonPeer* ButtonOfWindow(HWND Window) { return dynamic_cast<Win32ButtonPeer*>(PeerOfWindow(Window)); }

class Win32LabelPeer final : public Win32WindowPeer<TLabelPeer> {
public:
    // Captions are plain text: an ampersand is shown, never taken as a
    // mnemonic, and the line never wraps.
    Win32LabelPeer() : Win32WindowPeer(L"STATIC", SS_LEFTNOWORDWRAP | SS_NOPREFIX) {}

    void WindowMade() const override { LabelClassProcedure = Subclass(Window, LabelProcedure); }

    ~Win32LabelPeer() override { SetFocusControl(nullptr); }

    // Told to screen readers as the button's accessible description, read
    // anew as the caption changes: MSAA, through which readers read these
    // controls, has no relation between two controls.
    void SetFocusControl(TControlPeer* Control) override
    {
        if (Win32ButtonPeer* Previous = ButtonOfWindow(SpeakingFor))
            Previous->Label = nullptr;
        auto* Button = dynamic_cast<Win32ButtonPeer*>(Control);
        SpeakingFor = Button ? Button->OwnWindow() : nullptr;
        if (Button) {
            Button->Label = OwnWindow();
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

bool AnswerCustomDraw(HWND Form, LPARAM LParam, LRESULT& Result)
{
    if (!ButtonAtWork || GetParent(ButtonAtWork) != Form || !ButtonOfWindow(ButtonAtWork))
        return false;
    const auto& Draw = *reinterpret_cast<const NMCUSTOMDRAW*>(LParam);
    if (Draw.hdr.hwndFrom != ButtonAtWork || Draw.hdr.code != NM_CUSTOMDRAW)
        return false;
    Result = Draw.dwDrawStage == CDDS_PREPAINT && DrawnShortened(Draw) ? CDRF_SKIPDEFAULT : CDRF_DODEFAULT;
    return true;
}

std::unique_ptr<TLabelPeer> Backend::NewLabelPeer() { return std::make_unique<Win32LabelPeer>(); }

std::unique_ptr<TButtonPeer> Backend::NewButtonPeer() { return std::make_unique<Win32ButtonPeer>(); }
