#include "tests/support/win32/WindowHelpers.h"

#include <iterator>

std::string Utf8(const std::wstring& Text)
{
    const int Length =
        WideCharToMultiByte(CP_UTF8, 0, Text.data(), static_cast<int>(Text.size()), nullptr, 0, nullptr, nullptr);
    std::string Narrow(static_cast<std::size_t>(Length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, Text.data(), static_cast<int>(Text.size()), Narrow.data(), Length, nullptr,
                        nullptr);
    return Narrow;
}

std::wstring ClassOf(HWND Window)
{
    // 256 characters is the longest a window class's name may be.
    wchar_t Name[257] = L"";
    GetClassNameW(Window, Name, static_cast<int>(std::size(Name)));
    return Name;
}

std::wstring TextOf(HWND Window)
{
    // Asked for with a buffer, and again with one twice as large while the
    // text fills it: a length asked for first would be stale by the time
    // the text is, when the caption changes in between.
    std::wstring Text(64, L'\0');
    for (;;) {
        DWORD_PTR Copied = 0;
        if (!SendMessageTimeoutW(Window, WM_GETTEXT, Text.size(), reinterpret_cast<LPARAM>(Text.data()),
                                 SMTO_ABORTIFHUNG, 10000, &Copied))
            return L"";
        if (Copied + 1 < Text.size()) {
            Text.resize(Copied);
            return Text;
        }
        Text.resize(Text.size() * 2);
    }
}

LPARAM KeyFlags(WPARAM Key, bool Extended, bool Repeated, bool Released)
{
    const LPARAM Scan = static_cast<LPARAM>(MapVirtualKeyW(static_cast<UINT>(Key), MAPVK_VK_TO_VSC));
    return 1 | (Scan << 16) | (LPARAM{Extended} << 24) | (LPARAM{Repeated || Released} << 30) |
           (LPARAM{Released} << 31);
}
