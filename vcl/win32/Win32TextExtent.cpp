#include "vcl/win32/Win32Peer.h"

HFONT FontOfWindow(HWND Window) { return reinterpret_cast<HFONT>(SendMessageW(Window, WM_GETFONT, 0, 0)); }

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
