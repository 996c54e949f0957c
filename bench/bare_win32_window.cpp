// The bare alternative a person would write with the Win32 API alone: a
// window of the program's size titled Form1, with its four buttons and
// three labels at their places (taken from the program's window
// description when this is built) in Tahoma -11, the labels sized to their
// text, that waits one second before it shows, as the program does while
// it calibrates. The Windows start-up benchmark runs it beside the
// program. Close, or the close box, ends it with status 0.

#include "FormLayout.h"

#include <windows.h>

#include <cstring>
#include <string>

namespace {

LRESULT CALLBACK WindowProcedure(HWND Window, UINT Message, WPARAM WParam, LPARAM LParam)
{
    switch (Message) {
    case WM_COMMAND:
        if (LOWORD(WParam) == IDCANCEL && HIWORD(WParam) == BN_CLICKED)
            DestroyWindow(Window);
        return 0;
    case WM_CTLCOLORSTATIC:
        SetBkColor(reinterpret_cast<HDC>(WParam), GetSysColor(COLOR_BTNFACE));
        return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    default:
        return DefWindowProcW(Window, Message, WParam, LParam);
    }
}

}  // namespace

int WINAPI WinMain(HINSTANCE Instance, HINSTANCE, LPSTR, int ShowCommand)
{
    WNDCLASSEXW Class{};
    Class.cbSize = sizeof Class;
    Class.lpfnWndProc = WindowProcedure;
    Class.hInstance = Instance;
    Class.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    Class.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    Class.lpszClassName = L"BareForm";
    RegisterClassExW(&Class);
    const HWND Window = CreateWindowExW(WS_EX_CONTROLPARENT, L"BareForm", L"Form1", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT,
                                        CW_USEDEFAULT, FormLayout::Width, FormLayout::Height, nullptr, nullptr, Instance, nullptr);
    const HFONT Font = CreateFontW(-11, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                                   CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_SWISS, L"Tahoma");
    const HDC Context = GetDC(Window);
    SelectObject(Context, Font);
    int Identifier = 100;
    for (const FormLayout::Control& Control : FormLayout::Controls) {
        // The captions are ASCII.
        const std::wstring Caption(Control.Caption, Control.Caption + std::strlen(Control.Caption));
        const bool IsButton = std::strcmp(Control.Class, "TButton") == 0;
        const bool IsClose = std::strcmp(Control.Name, "Button4") == 0;
        SIZE Text{};
        GetTextExtentPoint32W(Context, Caption.c_str(), static_cast<int>(Caption.size()), &Text);
        const HWND Made = CreateWindowExW(
            0, IsButton ? L"BUTTON" : L"STATIC", Caption.c_str(),
            WS_CHILD | WS_VISIBLE | (IsButton ? WS_TABSTOP | BS_PUSHBUTTON : SS_LEFTNOWORDWRAP | SS_NOPREFIX),
            Control.Left, Control.Top, IsButton ? Control.Width : Text.cx, IsButton ? Control.Height : Text.cy, Window,
            reinterpret_cast<HMENU>(static_cast<INT_PTR>(IsClose ? IDCANCEL : Identifier++)), Instance, nullptr);
        SendMessageW(Made, WM_SETFONT, reinterpret_cast<WPARAM>(Font), FALSE);
    }
    ReleaseDC(Window, Context);
    Sleep(1000);
    ShowWindow(Window, ShowCommand);
    SetFocus(GetDlgItem(Window, 100));
    MSG Message;
    while (GetMessageW(&Message, nullptr, 0, 0) > 0)
        if (!IsDialogMessageW(Window, &Message)) {
            TranslateMessage(&Message);
            DispatchMessageW(&Message);
        }
    DeleteObject(Font);
    return 0;
}
