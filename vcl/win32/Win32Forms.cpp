#include "vcl/win32/Win32Peer.h"

// <windows.h> names its character sets with macros that share the
// layer's enumerators' names.
constexpr BYTE WindowsAnsiCharset = ANSI_CHARSET;
constexpr BYTE WindowsDefaultCharset = DEFAULT_CHARSET;
#undef ANSI_CHARSET
#undef DEFAULT_CHARSET

namespace {

constexpr wchar_t FormClassName[] = L"ExpendTimeForm";

int SystemColorIndex(TColor Color)
{
    switch (Color) {
    case TColor::clBtnFace:
        return COLOR_BTNFACE;
    case TColor::clWindowText:
        return COLOR_WINDOWTEXT;
    }
    return COLOR_BTNFACE;
}

// How the window is first shown: as the process was asked to start
// (minimised by `start /min` or a shortcut set so, maximised), else
// normally. A request to start hidden would leave nothing to use.
int FirstShowCommand()
{
    STARTUPINFOW Start{};
    Start.cb = sizeof Start;
    GetStartupInfoW(&Start);
    if (!(Start.dwFlags & STARTF_USESHOWWINDOW))
        return SW_SHOWNORMAL;
    switch (Start.wShowWindow) {
    case SW_SHOWMINIMIZED:
    case SW_MINIMIZE:
    case SW_SHOWMINNOACTIVE:
    case SW_SHOWMAXIMIZED:
        return Start.wShowWindow;
    case SW_FORCEMINIMIZE:
        return SW_SHOWMINNOACTIVE;
    default:
        return SW_SHOWNORMAL;
    }
}

HFONT NewFont(const TFont& Font)
{
    return CreateFontW(Font.Height, 0, 0, 0, Font.Bold ? FW_BOLD : FW_NORMAL, Font.Italic, Font.Underline,
                       Font.StrikeOut,
                       Font.Charset == TFontCharset::ANSI_CHARSET ? WindowsAnsiCharset : WindowsDefaultCharset,
                       OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_SWISS,
                       ToWideString(Font.Name).c_str());
}

BOOL CALLBACK GiveFont(HWND Control, LPARAM Font)
{
    SendMessageW(Control, WM_SETFONT, static_cast<WPARAM>(Font), TRUE);
    return TRUE;
}

class Win32FormPeer final : public Win32WindowPeer<TFormPeer> {
public:
    Win32FormPeer()
        : Win32WindowPeer(CreateWindowExW(WS_EX_CONTROLPARENT, FormClassName, L"", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT,
                                          CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr,
                                          GetModuleHandleW(nullptr), nullptr))
    {
    }

    ~Win32FormPeer() override
    {
        // The window goes first, so that no control still draws in the font.
        ForgetFocus(Window);
        DestroyOwnWindow();
        if (Font)
            DeleteObject(Font);
    }

    void SetParent(TControlPeer*) override {}

    void SetAppearance(TColor Color, const TFont& AFont) override
    {
        ColorIndex = SystemColorIndex(Color);
        TextColorIndex = SystemColorIndex(AFont.Color);
        const HFONT Made = NewFont(AFont);
        if (!Made)
            throw Exception("Cannot create the font " + AFont.Name);
        EnumChildWindows(Window, GiveFont, reinterpret_cast<LPARAM>(Made));
        if (Font)
            DeleteObject(Font);
        Font = Made;
        InvalidateRect(Window, nullptr, TRUE);
    }

    // The dialog manager moves the focus in the order of the children.
    // Controls made in their tab order, as a description's usually are,
    // are in it already and are not moved.
    void SetTabChain(const std::vector<TControlPeer*>& Chain) override
    {
        for (std::size_t Index = 1; Index < Chain.size(); ++Index) {
            const HWND Previous = WindowOfPeer(*Chain[Index - 1]);
            const HWND Control = WindowOfPeer(*Chain[Index]);
            if (GetWindow(Previous, GW_HWNDNEXT) != Control)
                SetWindowPos(Control, Previous, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        }
    }

    // Windows keeps its fonts loaded for every program, and the form's
    // font is made as the description is read: the first show waits on
    // nothing worth readying ahead.
    void Loaded() override {}

    void Show() override
    {
        ShowWindow(Window, Shown ? SW_SHOW : FirstShowCommand());
        Shown = true;
    }

    void Close() override { SendMessageW(Window, WM_CLOSE, 0, 0); }

    bool Visible() const override { return IsWindowVisible(Window); }

    TPeerRect PrimaryMonitorArea() const override
    {
        RECT Area{};
        SystemParametersInfoW(SPI_GETWORKAREA, 0, &Area, 0);
        return {Area.left, Area.top, Area.right - Area.left, Area.bottom - Area.top};
    }

    // The system's density, which a program that declares itself aware of
    // it is told truly (the manifest does).
    int PrimaryMonitorDensity() const override
    {
        const HDC Screen = GetDC(nullptr);
        const int Density = GetDeviceCaps(Screen, LOGPIXELSY);
        ReleaseDC(nullptr, Screen);
        return Density;
    }

    // True when the message was handled, with its result.
    bool Handle(UINT Message, WPARAM WParam, LPARAM LParam, LRESULT& Result)
    {
        switch (Message) {
        case WM_CLOSE:
            ShowWindow(Window, SW_HIDE);
            OnClosed();
            Result = 0;
            return true;
        case WM_COMMAND:
            // Only a click on one of the form's own buttons: the dialog
            // manager's Escape and Enter commands carry no such window.
            if (HIWORD(WParam) == BN_CLICKED && LParam) {
                const HWND Control = reinterpret_cast<HWND>(LParam);
                if (GetParent(Control) == Window)
                    if (auto* Clickable = dynamic_cast<Win32Clickable*>(PeerOfWindow(Control)))
                        Clickable->Clicked();
            }
            Result = 0;
            return true;
        case WM_NOTIFY:
            return AnswerCustomDraw(Window, LParam, Result);
        case WM_GETFONT:
            Result = reinterpret_cast<LRESULT>(Font);
            return true;
        case WM_ERASEBKGND: {
            RECT Client{};
            GetClientRect(Window, &Client);
            FillRect(reinterpret_cast<HDC>(WParam), &Client, GetSysColorBrush(ColorIndex));
            Result = 1;
            return true;
        }
        case WM_CTLCOLORSTATIC:
        case WM_CTLCOLORBTN: {
            const HDC Context = reinterpret_cast<HDC>(WParam);
            SetTextColor(Context, GetSysColor(TextColorIndex));
            SetBkColor(Context, GetSysColor(ColorIndex));
            Result = reinterpret_cast<LRESULT>(GetSysColorBrush(ColorIndex));
            return true;
        }
        // Activated again, the system gives the window itself the focus,
        // which it hands on to the control that had it.
        case WM_ACTIVATE:
            if (LOWORD(WParam) == WA_INACTIVE)
                RememberFocus(Window);
            return false;
        case WM_SETFOCUS:
            return RestoreFocus(Window);
        // A minimised window's controls cannot have the focus, and an
        // active window restored is sent no WM_SETFOCUS: its control gets
        // the focus back here.
        case WM_SIZE:
            if (WParam == SIZE_MINIMIZED)
                RememberFocus(Window);
            else if (GetActiveWindow() == Window && !IsChild(Window, GetFocus()))
                RestoreFocus(Window);
            return false;
        default:
            return false;
        }
    }

private:
    HFONT Font = nullptr;
    int ColorIndex = COLOR_BTNFACE;
    int TextColorIndex = COLOR_WINDOWTEXT;
    bool Shown = false;
};

LRESULT CALLBACK FormProcedure(HWND Window, UINT Message, WPARAM WParam, LPARAM LParam)
{
    if (ForgedDestruction(Message))
        return 0;
    try {
        if (auto* Peer = dynamic_cast<Win32FormPeer*>(PeerOfWindow(Window))) {
            LRESULT Result = 0;
            if (Peer->Handle(Message, WParam, LParam, Result))
                return Result;
        }
    } catch (...) {
        KeepEscapedException();
    }
    return DefWindowProcW(Window, Message, WParam, LParam);
}

}  // namespace

void RegisterFormClass()
{
    WNDCLASSEXW Class{};
    Class.cbSize = sizeof Class;
    Class.lpfnWndProc = FormProcedure;
    Class.hInstance = GetModuleHandleW(nullptr);
    Class.hIcon = static_cast<HICON>(LoadImageW(Class.hInstance, L"MAINICON", IMAGE_ICON, GetSystemMetrics(SM_CXICON),
                                                GetSystemMetrics(SM_CYICON), 0));
    Class.hIconSm = static_cast<HICON>(LoadImageW(Class.hInstance, L"MAINICON", IMAGE_ICON,
                                                  GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON), 0));
    Class.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    Class.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    Class.lpszClassName = FormClassName;
    if (!RegisterClassExW(&Class) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS)
        throw Exception("Cannot register the form's window class");
}

std::unique_ptr<TFormPeer> Backend::NewFormPeer() { return std::make_unique<Win32FormPeer>(); }
