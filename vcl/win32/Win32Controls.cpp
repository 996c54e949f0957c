#include "vcl/win32/Win32Peer.h"

namespace {

constexpr wchar_t PeerProperty[] = L"ExpendTime.Peer";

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
    SetPropW(Window, PeerProperty, this);
}

Win32WindowHolder::~Win32WindowHolder() { DestroyOwnWindow(); }

void Win32WindowHolder::DestroyOwnWindow()
{
    // A form's window takes its controls' windows with it when it goes first.
    if (IsWindow(Window) && PeerOfWindow(Window) == this) {
        RemovePropW(Window, PeerProperty);
        DestroyWindow(Window);
    }
}

HWND WindowOfPeer(TControlPeer& Peer) { return dynamic_cast<Win32WindowHolder&>(Peer).Window; }

Win32WindowHolder* PeerOfWindow(HWND Window)
{
    return static_cast<Win32WindowHolder*>(GetPropW(Window, PeerProperty));
}
