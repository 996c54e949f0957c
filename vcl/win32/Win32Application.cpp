// The Win32 backend: the plain wide API of Windows. This file is its
// application; what the contract asks of it (vcl/Backends.md, which names
// the file of each duty) is in the files beside it:
//  [X] the application: the message loop, held keys, the error box (here)
//  [X] forms: bounds, screens, appearance, tab chain, close, the start-up
//      show command (Win32Forms.cpp)
//  [X] labels and buttons (Win32StdCtrls.cpp), what every peer does with
//      its window (Win32Peer.h), which window is which peer (Win32Controls.cpp)
//  [X] a caption's fitting size (Win32TextExtent.cpp)
//  [X] the focus given back on activation (Win32Focus.cpp)
//  [X] the program's resources (Win32Resources.cpp)
//  [ ] no "cannot open a window" and no lost window: Windows has neither
// What keeps the program standing where the plain API alone would not is
// in survival/: an exception kept out of Windows' own code
// (Win32Exceptions.cpp), the window that holds a control needed before it
// has a parent (Win32Parking.cpp) and a reader's description of a button
// (Win32Accessible.cpp).

#include "vcl/win32/Win32Peer.h"

namespace {

// The application's title: the executable's name without its extension.
std::wstring ApplicationTitle()
{
    std::wstring Path(MAX_PATH, L'\0');
    DWORD Length;
    // A result equal to the buffer's size means the path was cut, so 260 characters become 520 and
    // so on. On failure the length is 0 and the title empty.
    while ((Length = GetModuleFileNameW(nullptr, Path.data(), static_cast<DWORD>(Path.size()))) == Path.size())
        Path.resize(Path.size() * 2);
    Path.resize(Length);
    const std::size_t Name = Path.find_last_of(L"\\/");
    std::wstring Title = Name == std::wstring::npos ? Path : Path.substr(Name + 1);
    const std::size_t Extension = Title.find_last_of(L'.');
    // "clock.exe" gives "clock"; a name whose only dot comes first is kept whole.
    if (Extension != std::wstring::npos && Extension > 0)
        Title.resize(Extension);
    return Title;
}

// A key held down repeats its press; a button is pressed once.
bool RepeatedPress(const MSG& Message)
{
    // Bit 30 says the key was already down. It is set on a release too, which must pass because
    // Space clicks on release; hence the test of the message.
    const bool Repeated = (Message.lParam & (LPARAM{1} << 30)) != 0;
    return Repeated && (Message.message == WM_KEYDOWN || Message.message == WM_CHAR) &&
           (Message.wParam == VK_RETURN || Message.wParam == VK_SPACE);
}

// Enter presses the focused button, as in a dialog; the dialog manager
// does so only in dialog windows and elsewhere sends IDOK.
bool PressedWithEnter(const MSG& Message)
{
    if (Message.message != WM_KEYDOWN || Message.wParam != VK_RETURN)
        return false;
    if (!dynamic_cast<Win32Clickable*>(PeerOfWindow(Message.hwnd)))
        return false;
    // The same notification a mouse click sends, so the form handles both alike.
    SendMessageW(GetParent(Message.hwnd), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(Message.hwnd), BN_CLICKED),
                 reinterpret_cast<LPARAM>(Message.hwnd));
    return true;
}

void Handle(MSG& Message)
{
    // Repeats go first, or a held Enter would click again and again.
    if (RepeatedPress(Message) || PressedWithEnter(Message))
        return;
    // Tab, Shift+Tab and Space through the dialog manager.
    const HWND Root = GetAncestor(Message.hwnd, GA_ROOT);
    // The dialog manager has already dispatched what it accepts; dispatching it again would handle
    // it twice.
    if (Root && IsDialogMessageW(Root, &Message))
        return;
    TranslateMessage(&Message);
    DispatchMessageW(&Message);
}

class Win32ApplicationPeer final : public TApplicationPeer {
public:
    void Initialize(int&, char**) override
    {
        // The buttons and labels take the common controls' look from the
        // manifest alone: Windows loads that library as the first of them
        // is made. Linked, it started with the process and raised 32-bit
        // Wine's peak memory by 2 MiB; started here with
        // InitCommonControlsEx, it cost the start more than that load does.
        RegisterFormClass();
        Ready = true;
    }

    bool Initialized() const override { return Ready; }

    void Run() override
    {
        MSG Message;
        while (GetMessageW(&Message, nullptr, 0, 0) > 0) {
            Handle(Message);
            RaiseEscapedException();
        }
        // GetMessageW itself delivers sent messages, so an exception may be kept during the very
        // call that ends the loop.
        RaiseEscapedException();
    }

    void Quit() override { PostQuitMessage(0); }

    void ShowError(const AnsiString& Text) override
    {
        const HWND Owner = GetActiveWindow();
        MessageBoxW(Owner, ToWideString(Text).c_str(), ApplicationTitle().c_str(), MB_OK | MB_ICONERROR);
    }

private:
    bool Ready = false;
};

}  // namespace

std::unique_ptr<TApplicationPeer> Backend::NewApplicationPeer() { return std::make_unique<Win32ApplicationPeer>(); }
