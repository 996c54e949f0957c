// The conformance table's driver for Win32, under Wine: the application's
// own loop runs on the main thread, as in the program, and the rows drive
// it from a second thread as another program on the desktop would: input
// posted to the windows, what they show read back, each step waited out
// until the loop has taken everything posted before it.

#include "Driver.h"

#include "tests/support/PlainTest.h"

#include "vcl/win32/Win32Peer.h"

// After the layer's headers, which <windows.h> would otherwise rename.
#include "tests/support/win32/WindowHelpers.h"

#include <oleacc.h>

#include <cstdio>
#include <exception>
#include <utility>

namespace {

// Both messages are for the helper window alone: one runs an action on the application's thread,
// the other reports that the loop has come this far.
constexpr UINT DoMessage = WM_APP + 1;
constexpr UINT MarkMessage = WM_APP + 2;

std::string ColourName(COLORREF Colour)
{
    // The button colour comes first, as in the Qt driver, so both answer alike where the two
    // system colours are the same.
    if (Colour == GetSysColor(COLOR_BTNFACE))
        return "clBtnFace";
    if (Colour == GetSysColor(COLOR_WINDOWTEXT))
        return "clWindowText";
    return "other";
}

// Set by HelperProcedure on the application's thread and waited for in Settle on the rows' thread.
// It is not a member because the window procedure has no pointer to the driver.
HANDLE Marked = nullptr;

// The driver's own window on the application's thread: it runs what the
// rows ask done there, and says when the loop has reached a mark.
// A message box's window, of the dialog class.
BOOL CALLBACK TakeErrorBox(HWND Window, LPARAM Given)
{
    if (IsWindowVisible(Window) && ClassOf(Window) == L"#32770") {
        *reinterpret_cast<HWND*>(Given) = Window;
        // FALSE ends the enumeration at the first box. If none is found, the caller's handle keeps
        // the value it had.
        return FALSE;
    }
    return TRUE;
}

LRESULT CALLBACK HelperProcedure(HWND Window, UINT Message, WPARAM WParam, LPARAM LParam)
{
    if (Message == DoMessage) {
        // The pair is on the stack of Do, which waits in SendMessageW until this returns, so the
        // pointer stays valid.
        auto& [Action, Failure] = *reinterpret_cast<std::pair<const std::function<void()>*, std::exception_ptr>*>(LParam);
        try {
            (*Action)();
        } catch (...) {
            // An exception must not leave a window procedure through the system's code. It is kept
            // here and thrown again by Do on the thread that asked.
            Failure = std::current_exception();
        }
        return 0;
    }
    if (Message == MarkMessage) {
        SetEvent(Marked);
        return 0;
    }
    return DefWindowProcW(Window, Message, WParam, LParam);
}

class TWin32Driver final : public TDriver {
public:
    TBackend Backend() const override { return TBackend::Win32Wine; }

    // Windows reads the density at a process's start: the user's
    // LogPixels, as Wine reads it, for the time of the row's process.
    void BeforeProcess(const TScreen& Screen) override
    {
        // Changed stays false, so AfterProcess has nothing to undo.
        if (!Screen.Density)
            return;
        DWORD Size = sizeof Previous;
        // Remembers whether the user had a value at all, since putting things back differs in the
        // two cases.
        Had = RegGetValueW(HKEY_CURRENT_USER, DensityKey, DensityValue, RRF_RT_REG_DWORD, nullptr, &Previous,
                           &Size) == ERROR_SUCCESS;
        const DWORD Density = static_cast<DWORD>(Screen.Density);
        Changed = RegSetKeyValueW(HKEY_CURRENT_USER, DensityKey, DensityValue, REG_DWORD, &Density,
                                  sizeof Density) == ERROR_SUCCESS;
        if (!Changed)
            std::printf("  the density could not be set\n");
    }

    void AfterProcess() override
    {
        // A value that was there is written back, and one that was not is deleted, so the row
        // leaves the user's setting as it was.
        if (Changed && Had)
            RegSetKeyValueW(HKEY_CURRENT_USER, DensityKey, DensityValue, REG_DWORD, &Previous, sizeof Previous);
        else if (Changed)
            RegDeleteKeyValueW(HKEY_CURRENT_USER, DensityKey, DensityValue);
        // Without this, a later row that asks for no density would restore the setting again.
        Changed = false;
    }

    void UseScreen(const TScreen& Screen) override
    {
        // Measured in the same pixels as the program, which says so in its
        // manifest.
        SetProcessDPIAware();
        // One monitor's work area, as the system is told a taskbar's.
        if (Screen.MonitorCount == 1) {
            // The row gives a width and height, while RECT wants the right and bottom edges.
            const TPeerRect& Area = Screen.Monitors[0];
            RECT Work{Area.Left, Area.Top, Area.Left + Area.Width, Area.Top + Area.Height};
            if (!SystemParametersInfoW(SPI_SETWORKAREA, 0, &Work, 0))
                std::printf("  the work area could not be set\n");
        }
    }

    void Run(TForm& Form, const std::function<void()>& Steps) override
    {
        // Set before the rows' thread starts, because Do and UiState use it from there.
        Ui = GetCurrentThreadId();
        // The event resets itself and starts unset, so each mark releases exactly one wait.
        Marked = CreateEventW(nullptr, FALSE, FALSE, nullptr);
        WNDCLASSW Class{};
        Class.lpfnWndProc = HelperProcedure;
        Class.hInstance = GetModuleHandleW(nullptr);
        Class.lpszClassName = L"ConformanceDriver";
        RegisterClassW(&Class);
        // A message-only window, never seen on the desktop. Because this thread creates it, its
        // messages are dispatched by the application's loop, and by a message box's loop while one
        // is open.
        Helper = CreateWindowExW(0, L"ConformanceDriver", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                 GetModuleHandleW(nullptr), nullptr);
        FormWindow = WindowOfPeer(Form.Peer());
        // This lives on Run's stack and is used by the thread, so Run has to wait for the thread
        // before it returns.
        TRun Context{this, &Form, &Steps, nullptr};
        const HANDLE Thread = CreateThread(nullptr, 0, DriveRun, &Context, 0, nullptr);
        std::exception_ptr Escaped;
        try {
            Application->Run();
        } catch (...) {
            // Something escaped a window procedure after all.
            Escaped = std::current_exception();
            // The loop is gone by now, so this message is handled by the pumping below. It lets
            // the thread's steps find the window closing.
            PostMessageW(FormWindow, WM_CLOSE, 0, 0);
        }
        // The thread's last steps may wait on the loop.
        while (MsgWaitForMultipleObjects(1, &Thread, FALSE, 30000, QS_ALLINPUT) == WAIT_OBJECT_0 + 1) {
            MSG Message;
            // The rows' thread may be inside a SendMessageW to this one and would never finish if
            // nobody served messages here. The wait ends when the thread does, or after 30 seconds
            // without any message.
            while (PeekMessageW(&Message, nullptr, 0, 0, PM_REMOVE))
                DispatchMessageW(&Message);
        }
        CloseHandle(Thread);
        // Only the thread that created a window can destroy it, so this is done here and not in
        // DriveRun.
        DestroyWindow(Helper);
        // What escaped the application's loop goes first, since a failure in the steps may be no
        // more than its consequence.
        if (Escaped)
            std::rethrow_exception(Escaped);
        if (Context.Failure)
            std::rethrow_exception(Context.Failure);
    }

    void Do(const std::function<void()>& Action) override
    {
        // On the application's own thread, or before the helper window exists, the action is run
        // directly.
        if (GetCurrentThreadId() == Ui || !Helper) {
            Action();
            return;
        }
        std::pair<const std::function<void()>*, std::exception_ptr> Call{&Action, nullptr};
        // Sent, not posted: the call returns once the action has run, so Action and Call may stay
        // on this stack.
        SendMessageW(Helper, DoMessage, 0, reinterpret_cast<LPARAM>(&Call));
        if (Call.second)
            std::rethrow_exception(Call.second);
    }

    TPeerRect PrimaryArea() override
    {
        RECT Area{};
        SystemParametersInfoW(SPI_GETWORKAREA, 0, &Area, 0);
        return {Area.left, Area.top, Area.right - Area.left, Area.bottom - Area.top};
    }

    TPeerRect Place(TControl& Control) override
    {
        const HWND Window = WindowOfPeer(Control.Peer());
        RECT Place{};
        GetWindowRect(Window, &Place);
        // Both corners are converted to the parent's client area, so that a control's place reads
        // as it does in the form's description.
        if (GetWindowLongPtrW(Window, GWL_STYLE) & WS_CHILD)
            MapWindowPoints(HWND_DESKTOP, GetParent(Window), reinterpret_cast<POINT*>(&Place), 2);
        return {Place.left, Place.top, Place.right - Place.left, Place.bottom - Place.top};
    }

    std::string Caption(TControl& Control) override { return Utf8(TextOf(WindowOfPeer(Control.Peer()))); }

    bool Shown(TForm& Form) override { return IsWindowVisible(WindowOfPeer(Form.Peer())); }

    TSeenAppearance Appearance(TControl& Control) override
    {
        const HWND Window = WindowOfPeer(Control.Peer());
        // These values remain when something cannot be read. "none" as a font name is one the rows
        // reject.
        TSeenAppearance Seen{"none", 0, false, "other", "other"};
        const auto Font = reinterpret_cast<HFONT>(SendMessageW(Window, WM_GETFONT, 0, 0));
        LOGFONTW Face{};
        if (Font && GetObjectW(Font, sizeof Face, &Face) == sizeof Face) {
            Seen.FontName = Utf8(Face.lfFaceName);
            // A negative lfHeight gives the height of the characters and a positive one that of
            // the cell. The sign is dropped, so -15 reads as 15.
            Seen.FontPixels = Face.lfHeight < 0 ? -Face.lfHeight : Face.lfHeight;
            Seen.Bold = Face.lfWeight >= FW_BOLD;
        }
        // The form puts the text colour into this context while it answers WM_CTLCOLORSTATIC and
        // returns the brush for the background. The text colour can therefore be read only after
        // that message.
        const HDC Context = GetDC(Window);
        if (GetWindowLongPtrW(Window, GWL_STYLE) & WS_CHILD) {
            // What the form tells a static control to draw in.
            const auto Brush = reinterpret_cast<HBRUSH>(SendMessageW(
                GetParent(Window), WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(Context), reinterpret_cast<LPARAM>(Window)));
            LOGBRUSH Colour{};
            if (Brush && GetObjectW(Brush, sizeof Colour, &Colour))
                Seen.Background = ColourName(Colour.lbColor);
            Seen.TextColour = ColourName(GetTextColor(Context));
        } else {
            // The window's own background, where no control covers it.
            RedrawWindow(Window, nullptr, nullptr, RDW_ERASE | RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
            // The pixel lies two in from the bottom right corner. The redraw just before has been
            // carried out by the time it returns, so the background is there to be read.
            RECT Client{};
            GetClientRect(Window, &Client);
            Seen.Background = ColourName(GetPixel(Context, Client.right - 2, Client.bottom - 2));
        }
        ReleaseDC(Window, Context);
        return Seen;
    }

    TPeerSize TextSize(TControl& Control) override
    {
        const HWND Window = WindowOfPeer(Control.Peer());
        const std::wstring Text = TextOf(Window);
        const HDC Context = GetDC(Window);
        // A fresh context holds the system's default font, so the control's own is selected for
        // measuring and the earlier one put back before release.
        const HGDIOBJ Previous = SelectObject(Context, reinterpret_cast<HGDIOBJ>(SendMessageW(Window, WM_GETFONT, 0, 0)));
        SIZE Size{};
        GetTextExtentPoint32W(Context, Text.c_str(), static_cast<int>(Text.size()), &Size);
        TEXTMETRICW Metrics{};
        GetTextMetricsW(Context, &Metrics);
        SelectObject(Context, Previous);
        ReleaseDC(Window, Context);
        return {Size.cx, Metrics.tmHeight};
    }

    void Activate(TForm& Form) override { MakeActive(WindowOfPeer(Form.Peer())); }

    void ActivateAnother() override
    {
        // Created on the rows' thread, which must then serve its messages (PumpOwn) and destroy it
        // at the end of DriveRun.
        if (!Other)
            Other = CreateWindowExW(0, L"STATIC", L"another window", WS_POPUP | WS_VISIBLE, 0, 0, 60, 60, nullptr,
                                    nullptr, GetModuleHandleW(nullptr), nullptr);
        MakeActive(Other);
    }

    TControl* Focused(TForm& Form) override
    {
        const GUITHREADINFO Info = UiState();
        // The application's thread can have a focus window without the form being the active one,
        // so that is ruled out first.
        if (Info.hwndActive != WindowOfPeer(Form.Peer()))
            return nullptr;
        for (TControl* Control : ControlsOf(Form))
            if (WindowOfPeer(Control->Peer()) == Info.hwndFocus)
                return Control;
        return nullptr;
    }

    void Press(TKey Key, int Repeats) override
    {
        const HWND Focused = UiState().hwndFocus;
        // Both Enter keys share VK_RETURN and differ only in the extended flag.
        const WPARAM Code = Key == TKey::Space ? VK_SPACE : Key == TKey::Tab ? VK_TAB : VK_RETURN;
        const bool Extended = Key == TKey::KeypadEnter;
        PostMessageW(Focused, WM_KEYDOWN, Code, KeyFlags(Code, Extended, false, false));
        // A held key arrives as further WM_KEYDOWN messages with no release between them, each
        // with bit 30 set. Two repeats make three key-downs and one key-up.
        for (int Repeat = 0; Repeat < Repeats; ++Repeat)
            PostMessageW(Focused, WM_KEYDOWN, Code, KeyFlags(Code, Extended, true, false));
        PostMessageW(Focused, WM_KEYUP, Code, KeyFlags(Code, Extended, false, true));
        Settle();
    }

    void Click(TControl& Button) override
    {
        // Posted, because a sent click would not return while an error box is open, and nobody
        // would be left to answer it.
        PostMessageW(WindowOfPeer(Button.Peer()), BM_CLICK, 0, 0);
        Settle();
        // A box the click opened holds the loop in its own until answered.
        for (int Box = 0; Box < 5; ++Box) {
            // A box's own loop dispatches the helper's mark as well, so Settle returns with the
            // box still open and it can be found here. The loop looks for at most five boxes in a
            // row.
            const HWND Open = OpenErrorBox();
            if (!Open)
                break;
            std::wstring Text;
            // The text is gathered from the box's static controls, leaving out the one that holds
            // the icon.
            for (HWND Child = GetWindow(Open, GW_CHILD); Child; Child = GetWindow(Child, GW_HWNDNEXT))
                if (_wcsicmp(ClassOf(Child).c_str(), L"Static") == 0 &&
                    (GetWindowLongPtrW(Child, GWL_STYLE) & SS_TYPEMASK) != SS_ICON)
                    Text += TextOf(Child);
            // Added even when empty, since a box without text is a result the rows check for.
            Boxes.push_back(Utf8(Text));
            // Answers as the OK button would. The Settle after it lets the box go before the next
            // look, or the same one would be counted twice.
            PostMessageW(Open, WM_COMMAND, IDOK, 0);
            Settle();
        }
    }

    void RequestClose(TForm& Form) override
    {
        // The same command the title bar's close button and the system menu give.
        PostMessageW(WindowOfPeer(Form.Peer()), WM_SYSCOMMAND, SC_CLOSE, 0);
        Settle();
    }

    std::vector<std::string> TakeErrorBoxes() override { return std::exchange(Boxes, {}); }

    // As a reader asks, from outside the application's thread, through
    // Microsoft Active Accessibility: the control's accessible object, and
    // its description.
    std::string ReaderDescription(TControl& Control) override
    {
        IAccessible* Accessible = nullptr;
        // oleacc's import library has IID_IAccessible as a function, not as
        // data: the identifier is taken from the interface's declaration.
        const HRESULT Found = AccessibleObjectFromWindow(WindowOfPeer(Control.Peer()), static_cast<DWORD>(OBJID_CLIENT),
                                                         __uuidof(IAccessible), reinterpret_cast<void**>(&Accessible));
        // The answer is deliberately not empty, so it cannot be taken for a control that merely
        // has no description.
        if (Found != S_OK || !Accessible)
            return Text("(no accessible object: %08lx)", static_cast<unsigned long>(Found));
        VARIANT Self{};
        Self.vt = VT_I4;
        // Asks about the object itself and not one of its children.
        Self.lVal = CHILDID_SELF;
        BSTR Description = nullptr;
        std::string Heard;
        // A control without a description gives another status or a null string, and Heard then
        // stays empty.
        if (Accessible->get_accDescription(Self, &Description) == S_OK && Description)
            Heard = Utf8(std::wstring(Description, SysStringLen(Description)));
        SysFreeString(Description);
        Accessible->Release();
        return Heard;
    }

private:
    // Written by the rows' thread and read by Run after its wait for that thread.
    struct TRun {
        TWin32Driver* Driver;
        TForm* Form;
        const std::function<void()>* Steps;
        std::exception_ptr Failure;
    };

    // The rows' thread: the steps, then the window closed.
    static DWORD WINAPI DriveRun(void* Given)
    {
        auto& Run = *static_cast<TRun*>(Given);
        // COM is set up for each thread, and ReaderDescription needs it on this one.
        CoInitialize(nullptr);
        try {
            Run.Driver->WaitUntilShown();
            (*Run.Steps)();
            // Some rows have already ended the run in their steps, and there is then nothing left
            // to close.
            if (!Application->Terminated())
                Run.Driver->RequestClose(*Run.Form);
            // A run that the close did not end is ended here, and fails.
            for (int Waited = 0; Waited < 2000 && !Application->Terminated(); ++Waited)
                Sleep(10);
            // Reached after at most about 20 seconds, 2000 waits of 10 ms. The main thread is
            // still in its loop, so the process has to be ended from here.
            if (!Application->Terminated()) {
                std::printf("  the run did not end when the window closed\n");
                std::fflush(stdout);
                ExitProcess(1);
            }
        } catch (...) {
            Run.Failure = std::current_exception();
            // Without this the main thread would stay in its loop and never come to throw the
            // failure again.
            PostMessageW(Run.Driver->FormWindow, WM_CLOSE, 0, 0);
        }
        // Destroyed here because this is the thread that created it.
        if (Run.Driver->Other)
            DestroyWindow(Run.Driver->Other);
        CoUninitialize();
        return 0;
    }

    static constexpr const wchar_t* DensityKey = L"Control Panel\\Desktop";
    static constexpr const wchar_t* DensityValue = L"LogPixels";

    GUITHREADINFO UiState() const
    {
        GUITHREADINFO Info{};
        Info.cbSize = sizeof Info;
        // GetFocus and GetActiveWindow speak for the calling thread only, so the application's
        // thread is asked by its number. The call needs cbSize filled in first.
        GetGUIThreadInfo(Ui, &Info);
        return Info;
    }

    // Until the application's loop has taken everything posted so far.
    void Settle()
    {
        // Posted messages are taken in order, so by the time the mark is handled all that was
        // posted to that thread before it has been taken too.
        PostMessageW(Helper, MarkMessage, 0, 0);
        for (int Waited = 0; Waited < 2000; ++Waited) {
            if (WaitForSingleObject(Marked, 10) == WAIT_OBJECT_0)
                return;
            // Between waits of 10 ms this thread serves its own window. Otherwise an application
            // thread that sends that window a message would wait on this one while this one waits
            // on it.
            PumpOwn();
        }
        std::printf("  the application's loop did not answer\n");
    }

    // The driver's own window, if it has one, is this thread's to serve.
    static void PumpOwn()
    {
        MSG Message;
        while (PeekMessageW(&Message, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageW(&Message);
    }

    void WaitUntilShown()
    {
        // Up to about 10 seconds. The Settle after it also lets the messages posted during showing
        // be taken before the first step.
        for (int Attempt = 0; Attempt < 1000 && !IsWindowVisible(FormWindow); ++Attempt)
            Sleep(10);
        Settle();
    }

    void MakeActive(HWND Window)
    {
        // The window may belong to the application's thread or, for the other window, to this one,
        // so its owner is the thread to ask.
        const DWORD Owner = GetWindowThreadProcessId(Window, nullptr);
        for (int Attempt = 0; Attempt < 400; ++Attempt) {
            GUITHREADINFO Info{};
            Info.cbSize = sizeof Info;
            GetGUIThreadInfo(Owner, &Info);
            // Both must hold: the window is in front on the desktop, and its own thread has taken
            // it as active. The second can lag behind the first, and keys posted in between would
            // miss their target.
            if (GetForegroundWindow() == Window && Info.hwndActive == Window)
                break;
            // Asked again on every round, since a single request may not be granted. After 400
            // rounds it gives up, and the row's focus check shows the result.
            SetForegroundWindow(Window);
            PumpOwn();
            Settle();
            Sleep(5);
        }
        Settle();
    }

    HWND OpenErrorBox() const
    {
        // Stays null when no box is open, which is how Click knows it is done.
        HWND Found = nullptr;
        EnumThreadWindows(Ui, TakeErrorBox, reinterpret_cast<LPARAM>(&Found));
        return Found;
    }

    DWORD Ui = 0;
    HWND Helper = nullptr;
    // Kept so that DriveRun can watch for the window and close it without going through the form.
    HWND FormWindow = nullptr;
    HWND Other = nullptr;
    // Filled by Click and emptied by TakeErrorBoxes.
    std::vector<std::string> Boxes;
    // This and the next two carry the density setting from BeforeProcess to AfterProcess. They
    // matter in the parent process only, where both are called.
    DWORD Previous = 0;
    bool Had = false;
    bool Changed = false;
};

}  // namespace

TDriver& TheDriver()
{
    static TWin32Driver Driver;
    return Driver;
}
