#include "vcl/win32/Win32Peer.h"

#include <unordered_map>

namespace {

// Which peer each window is, known only inside the process: a window's
// properties and user data can be written by any process on the desktop.
std::unordered_map<HWND, Win32WindowHolder*>& Peers()
{
    static std::unordered_map<HWND, Win32WindowHolder*> Table;
    return Table;
}

BOOL CALLBACK ForgetChild(HWND Child, LPARAM)
{
    Peers().erase(Child);
    return TRUE;
}

// How many of the backend's own DestroyWindow calls are under way on this
// thread: only these destroy a peer's window.
thread_local int Destroying = 0;

}  // namespace

std::wstring ToWideString(const AnsiString& Text)
{
    // Windows' wchar_t is a UTF-16 unit.
    static_assert(sizeof(wchar_t) == sizeof(char16_t));
    const std::u16string Utf16 = UTF16Encode(Text);
    return {Utf16.begin(), Utf16.end()};
}

Win32WindowHolder::Win32WindowHolder(HWND AWindow) : Window(AWindow)
{
    if (!Window)
        throw Exception("Cannot create a window");
    Peers()[Window] = this;
}

Win32WindowHolder::Win32WindowHolder(const wchar_t* AClassName, DWORD AStyle)
{
    Told.ClassName = AClassName;
    Told.Style = AStyle;
}

Win32WindowHolder::~Win32WindowHolder() { DestroyOwnWindow(); }

HWND Win32WindowHolder::OwnWindow() const
{
    if (!Window)
        MakeWindow(ParkingWindow());
    return Window;
}

void Win32WindowHolder::MakeWindow(HWND Parent) const
{
    // Buttons' identifiers start above those the dialog manager gives its
    // own meaning (IDOK, IDCANCEL and the rest).
    static int NextIdentifier = 100;
    const HWND Made = CreateWindowExW(0, Told.ClassName, Told.Caption.c_str(), WS_CHILD | WS_VISIBLE | Told.Style,
                                      Told.Bounds.Left, Told.Bounds.Top, Told.Bounds.Width, Told.Bounds.Height, Parent,
                                      reinterpret_cast<HMENU>(static_cast<INT_PTR>(NextIdentifier++)),
                                      GetModuleHandleW(nullptr), nullptr);
    if (!Made)
        throw Exception("Cannot create a control");
    Window = Made;
    Peers()[Window] = const_cast<Win32WindowHolder*>(this);
    Told = {};
    WindowMade();
    // Drawn for the first time once its form is shown.
    if (const HFONT Font = FontOfWindow(Parent))
        SendMessageW(Window, WM_SETFONT, reinterpret_cast<WPARAM>(Font), FALSE);
}

void Win32WindowHolder::DestroyOwnWindow()
{
    if (!Window || PeerOfWindow(Window) != this)
        return;
    // A form's window takes its controls' windows with it when it goes
    // first: none of them is a peer's any longer, so that a handle the
    // system gives out again is not taken for one.
    Peers().erase(Window);
    EnumChildWindows(Window, ForgetChild, 0);
    ++Destroying;
    DestroyWindow(Window);
    --Destroying;
}

HWND WindowOfPeer(TControlPeer& Peer) { return dynamic_cast<Win32WindowHolder&>(Peer).OwnWindow(); }

Win32WindowHolder* PeerOfWindow(HWND Window)
{
    const auto Found = Peers().find(Window);
    return Found == Peers().end() ? nullptr : Found->second;
}

bool ForgedDestruction(UINT Message)
{
    // DestroyWindow sends both within the thread; one posted, or sent from
    // another thread or process, comes from anyone on the desktop.
    return (Message == WM_DESTROY || Message == WM_NCDESTROY) && (Destroying == 0 || InSendMessage());
}
