// The bare alternative a person would write with the Win32 API alone: a
// window of the program's size titled Form1, with its four buttons and
// three labels at their places in Tahoma -11, the labels sized to their
// text, that waits one second before it shows, as the program does while
// it calibrates. The Windows start-up benchmark runs it beside the
// program. Close, or the close box, ends it with status 0.

#include <windows.h>

#include <initializer_list>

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
                                        CW_USEDEFAULT, 430, 205, nullptr, nullptr, Instance, nullptr);
    const HFONT Font = CreateFontW(-11, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                                   CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_SWISS, L"Tahoma");
    const struct {
        const wchar_t* Caption;
        int Left, Top, Width, Height, Identifier;
    } Buttons[] = {{L"sleep 1000", 6, 9, 124, 25, 100},
                   {L"for lool 10000000", 6, 42, 124, 25, 101},
                   {L"while loop 10000000", 6, 75, 124, 25, 102},
                   {L"Close", 318, 135, 75, 25, IDCANCEL}};
    const HDC Context = GetDC(Window);
    SelectObject(Context, Font);
    SIZE Text{};
    GetTextExtentPoint32W(Context, L"...", 3, &Text);
    ReleaseDC(Window, Context);
    for (const int Top : {15, 48, 81})
        SendMessageW(CreateWindowExW(0, L"STATIC", L"...", WS_CHILD | WS_VISIBLE | SS_LEFTNOWORDWRAP | SS_NOPREFIX, 144,
                                     Top, Text.cx, Text.cy, Window, nullptr, Instance, nullptr),
                     WM_SETFONT, reinterpret_cast<WPARAM>(Font), FALSE);
    for (const auto& B : Buttons)
        SendMessageW(CreateWindowExW(0, L"BUTTON", B.Caption, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON,
                                     B.Left, B.Top, B.Width, B.Height, Window,
                                     reinterpret_cast<HMENU>(static_cast<INT_PTR>(B.Identifier)), Instance, nullptr),
                     WM_SETFONT, reinterpret_cast<WPARAM>(Font), FALSE);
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
