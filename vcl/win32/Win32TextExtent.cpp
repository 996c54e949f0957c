#include "vcl/win32/Win32Peer.h"

#include <algorithm>
#include <cstdint>

HFONT FontOfWindow(HWND Window) { return reinterpret_cast<HFONT>(SendMessageW(Window, WM_GETFONT, 0, 0)); }

namespace {

constexpr UINT DrawFlags = DT_LEFT | DT_EXPANDTABS | DT_NOPREFIX;

// How far to the right the text's ink reaches, drawn from the left edge of
// a bitmap Room pixels wide in the font selected into Context; 0 where it
// cannot be drawn. Wine's Tahoma draws some characters wider than it
// measures them (three dots 10 pixels wide, measured 9), so a label fitted
// to the measure alone loses its last dot.
int InkWidth(HDC Context, const std::wstring& Text, int Room, int Height)
{
    BITMAPINFO Info{};
    Info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    Info.bmiHeader.biWidth = Room;
    Info.bmiHeader.biHeight = -Height;  // top row first
    Info.bmiHeader.biPlanes = 1;
    Info.bmiHeader.biBitCount = 32;
    Info.bmiHeader.biCompression = BI_RGB;
    void* Bits = nullptr;
    const HDC Memory = CreateCompatibleDC(Context);
    const HBITMAP Bitmap = Memory ? CreateDIBSection(Memory, &Info, DIB_RGB_COLORS, &Bits, nullptr, 0) : nullptr;
    if (!Bitmap || !Bits) {
        if (Memory)
            DeleteDC(Memory);
        return 0;
    }
    auto* Pixels = static_cast<std::uint32_t*>(Bits);
    const std::size_t Count = static_cast<std::size_t>(Room) * static_cast<std::size_t>(Height);
    std::fill(Pixels, Pixels + Count, 0x00FFFFFFu);
    const HGDIOBJ PreviousBitmap = SelectObject(Memory, Bitmap);
    const HGDIOBJ PreviousFont = SelectObject(Memory, GetCurrentObject(Context, OBJ_FONT));
    SetTextColor(Memory, RGB(0, 0, 0));
    SetBkMode(Memory, TRANSPARENT);
    RECT Area{0, 0, Room, Height};
    DrawTextW(Memory, Text.c_str(), static_cast<int>(Text.size()), &Area, DrawFlags);
    GdiFlush();
    int Width = 0;
    for (int Y = 0; Y < Height; ++Y)
        for (int X = Room - 1; X >= Width; --X)
            if ((Pixels[static_cast<std::size_t>(Y) * static_cast<std::size_t>(Room) + static_cast<std::size_t>(X)] &
                 0x00FFFFFFu) != 0x00FFFFFFu) {
                Width = X + 1;
                break;
            }
    SelectObject(Memory, PreviousFont);
    SelectObject(Memory, PreviousBitmap);
    DeleteObject(Bitmap);
    DeleteDC(Memory);
    return Width;
}

}  // namespace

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
    // Measured as the static control draws its text, and as wide as its
    // ink where that reaches further.
    RECT Extent{0, 0, 0, 0};
    DrawTextW(Context, Text.c_str(), Length, &Extent, DT_CALCRECT | DrawFlags);
    TEXTMETRICW Metrics{};
    GetTextMetricsW(Context, &Metrics);
    int Width = Extent.right - Extent.left;
    const int Height = Extent.bottom - Extent.top;
    if (Length > 0 && Height > 0)
        Width = std::max(Width, InkWidth(Context, Text, Width + std::max<int>(Metrics.tmMaxCharWidth, 1), Height));
    SelectObject(Context, Previous);
    ReleaseDC(Window, Context);
    // An empty caption still stands one line high.
    return {Width, Length > 0 ? Height : Metrics.tmHeight};
}
