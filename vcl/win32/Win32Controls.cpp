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

Win32WindowHolder::~Win32WindowHolder() { DestroyOwnWindow(); }

void Win32WindowHolder::DestroyOwnWindow()
{
    // A form's window takes its controls' windows with it when it goes first.
    if (PeerOfWindow(Window) == this) {
        Peers().erase(Window);
        DestroyWindow(Window);
    }
}

HWND WindowOfPeer(TControlPeer& Peer) { return dynamic_cast<Win32WindowHolder&>(Peer).Window; }

Win32WindowHolder* PeerOfWindow(HWND Window)
{
    const auto Found = Peers().find(Window);
    return Found == Peers().end() ? nullptr : Found->second;
}

void ForgetPeers(HWND Window)
{
    Peers().erase(Window);
    EnumChildWindows(Window, ForgetChild, 0);
}
