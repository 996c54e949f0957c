#include "vcl/win32/Win32Peer.h"

#include <exception>
#include <utility>

namespace {

HWND Parking = nullptr;

std::exception_ptr Escaped;

constexpr wchar_t PeerProperty[] = L"ExpendTime.Peer";
constexpr wchar_t FocusProperty[] = L"ExpendTime.Focus";

}  // namespace

std::wstring ToWideString(const AnsiString& Text)
{
    // Windows' wchar_t is a UTF-16 unit.
    static_assert(sizeof(wchar_t) == sizeof(char16_t));
    const std::u16string Utf16 = UTF16Encode(Text);
    return {Utf16.begin(), Utf16.end()};
}

void KeepEscapedException()
{
    // The first one is what went wrong; any that follow are its echoes.
    if (!Escaped)
        Escaped = std::current_exception();
}

void RaiseEscapedException()
{
    if (Escaped)
        std::rethrow_exception(std::exchange(Escaped, nullptr));
}

void CreateParkingWindow()
{
    if (Parking)
        return;
    Parking = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, GetModuleHandleW(nullptr),
                              nullptr);
    if (!Parking)
        throw Exception("Cannot create the application's windows");
}

HWND ParkingWindow() { return Parking; }

HFONT FontOfWindow(HWND Window) { return reinterpret_cast<HFONT>(SendMessageW(Window, WM_GETFONT, 0, 0)); }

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

void FocusControl(HWND Control)
{
    const HWND Form = GetAncestor(Control, GA_ROOT);
    SetPropW(Form, FocusProperty, Control);
    if (GetActiveWindow() == Form)
        SetFocus(Control);
}

bool RestoreFocus(HWND Form)
{
    const HWND Control = static_cast<HWND>(GetPropW(Form, FocusProperty));
    if (!Control || !IsChild(Form, Control))
        return false;
    SetFocus(Control);
    return true;
}

void ForgetFocus(HWND Form) { RemovePropW(Form, FocusProperty); }

void RememberFocus(HWND Form)
{
    const HWND Focused = GetFocus();
    if (Focused && IsChild(Form, Focused))
        SetPropW(Form, FocusProperty, Focused);
}

TPeerSize TextExtent(HWND Window)
{
    const int Length = GetWindowTextLengthW(Window);
    std::wstring Text(static_cast<std::size_t>(Length) + 1, L'\0');
    GetWindowTextW(Window, Text.data(), Length + 1);
    Text.resize(static_cast<std::size_t>(Length));

    const HDC Context = GetDC(Window);
    const HFONT Font = FontOfWindow(Window);
    // A control without a font of its own draws in the system's.
    const HGDIOBJ Previous =
        SelectObject(Context, Font ? reinterpret_cast<HGDIOBJ>(Font) : GetStockObject(SYSTEM_FONT));
    // Measured as the static control draws its text.
    RECT Extent{0, 0, 0, 0};
    DrawTextW(Context, Text.c_str(), Length, &Extent, DT_CALCRECT | DT_LEFT | DT_EXPANDTABS | DT_NOPREFIX);
    TEXTMETRICW Metrics{};
    GetTextMetricsW(Context, &Metrics);
    SelectObject(Context, Previous);
    ReleaseDC(Window, Context);
    // An empty caption still stands one line high.
    return {Extent.right - Extent.left, Length > 0 ? Extent.bottom - Extent.top : Metrics.tmHeight};
}
