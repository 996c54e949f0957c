// Drives the Windows program from outside, as another program on the same
// desktop sees it: it starts the program, finds its window, reads what a
// person would see (title, sizes, each control's class, caption and place,
// the keyboard's way through them), presses keys and buttons, reads the
// results, and waits for the exit status.
//
//   probe window PROGRAM.exe       the window, its keys and its buttons
//   probe minimised PROGRAM.exe    started minimised and not active
//   probe restored PROGRAM.exe     started minimised and active, as by
//                                  start /min, then restored
//   probe tampered PROGRAM.exe     its windows' properties and user data
//                                  overwritten from here, then used
//   probe maximised PROGRAM.exe    started maximised
//   probe hidden PROGRAM.exe       started hidden, which it must not obey
//   probe forged PROGRAM.exe       clicks of windows not its buttons and
//                                  forged destroys sent to it, then used
//   probe error PROGRAM.exe        a program without its description
//   probe clicks PROGRAM.exe       "sleep 1000" clicked and pressed with
//                                  Enter as a person does, after 0.6 s idle
//                                  and at once after; prints what each
//                                  read, less 1
//   probe demonstrate PROGRAM.exe  the three results shown, until a line
//                                  arrives on standard input
//
// The program is started at the desktop's density, which the probe reads
// as the program does; a test at another density runs in a Wine prefix of
// its own with that density set (own_prefix.sh).

#include "tests/support/win32/WindowHelpers.h"

#include <windows.h>
#include <oleacc.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

int Failures = 0;

// The whole factor the form is laid out at, for the density the program
// is started at: 1 up to 144 pixels per inch, 2 at 192.
int Scale = 1;
int ProgramDensity = 96;

void Check(bool Passed, const char* What, const std::wstring& Detail = L"")
{
    std::printf("%s: %s", Passed ? "PASS" : "FAIL", What);
    if (!Detail.empty())
        std::printf(" (%s)", Utf8(Detail).c_str());
    std::printf("\n");
    std::fflush(stdout);
    if (!Passed)
        ++Failures;
}

// The program being probed, ended if the probe gives up on it.
HANDLE Probed = nullptr;

struct Abandoned {};

[[noreturn]] void Abandon(const char* Why)
{
    std::printf("FAIL: %s\n", Why);
    std::fflush(stdout);
    if (Probed)
        TerminateProcess(Probed, 255);
    throw Abandoned{};
}

std::wstring Widened(const char* Text)
{
    const int Length = MultiByteToWideChar(CP_UTF8, 0, Text, -1, nullptr, 0);
    std::wstring Wide(static_cast<std::size_t>(Length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, Text, -1, Wide.data(), Length);
    Wide.resize(std::wcslen(Wide.c_str()));
    return Wide;
}

// A path as the tests name it, which under Wine is the host's.
std::wstring WindowsPath(const char* Path)
{
    std::wstring Wide = Widened(Path);
    if (!Wide.empty() && Wide[0] == L'/')
        Wide = L"Z:" + Wide;
    for (wchar_t& Character : Wide)
        if (Character == L'/')
            Character = L'\\';
    return Wide;
}

PROCESS_INFORMATION Start(const std::wstring& Program, int ShowCommand)
{
    STARTUPINFOW Info{};
    Info.cb = sizeof Info;
    Info.dwFlags = STARTF_USESHOWWINDOW;
    Info.wShowWindow = static_cast<WORD>(ShowCommand);
    std::wstring CommandLine = L"\"" + Program + L"\"";
    PROCESS_INFORMATION Process{};
    if (!CreateProcessW(Program.c_str(), CommandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &Info,
                        &Process))
        Abandon("the program could not be started");
    Probed = Process.hProcess;
    return Process;
}

DWORD ExitStatus(const PROCESS_INFORMATION& Process)
{
    if (WaitForSingleObject(Process.hProcess, 20000) != WAIT_OBJECT_0) {
        TerminateProcess(Process.hProcess, 255);
        Abandon("the program did not end");
    }
    DWORD Status = 0;
    GetExitCodeProcess(Process.hProcess, &Status);
    return Status;
}

struct FoundWindow {
    DWORD Process;
    const wchar_t* Class;  // nullptr: any
    HWND Window;
};

BOOL CALLBACK TakeWindowOfSearch(HWND Window, LPARAM Given)
{
    auto& Search = *reinterpret_cast<FoundWindow*>(Given);
    DWORD Owner = 0;
    GetWindowThreadProcessId(Window, &Owner);
    if (Owner != Search.Process || !IsWindowVisible(Window) || (Search.Class && ClassOf(Window) != Search.Class))
        return TRUE;
    Search.Window = Window;
    return FALSE;
}

// A visible top-level window of the process, waited for.
HWND WaitForWindow(const PROCESS_INFORMATION& Process, const wchar_t* Class)
{
    for (int Attempt = 0; Attempt < 400; ++Attempt) {
        FoundWindow Found{Process.dwProcessId, Class, nullptr};
        EnumWindows(TakeWindowOfSearch, reinterpret_cast<LPARAM>(&Found));
        if (Found.Window)
            return Found.Window;
        if (WaitForSingleObject(Process.hProcess, 50) == WAIT_OBJECT_0)
            Abandon("the program ended before its window opened");
    }
    Abandon("no window opened");
}

std::vector<HWND> ChildrenOf(HWND Window)
{
    std::vector<HWND> Children;
    for (HWND Child = GetWindow(Window, GW_CHILD); Child; Child = GetWindow(Child, GW_HWNDNEXT))
        Children.push_back(Child);
    return Children;
}

RECT PlaceInParent(HWND Control)
{
    RECT Place{};
    GetWindowRect(Control, &Place);
    MapWindowPoints(HWND_DESKTOP, GetParent(Control), reinterpret_cast<POINT*>(&Place), 2);
    return Place;
}

std::wstring Described(const RECT& Place)
{
    wchar_t Text[96];
    std::swprintf(Text, 96, L"%ld,%ld %ldx%ld", Place.left, Place.top, Place.right - Place.left,
                  Place.bottom - Place.top);
    return Text;
}

HWND FocusOf(HWND Window)
{
    GUITHREADINFO Info{};
    Info.cbSize = sizeof Info;
    GetGUIThreadInfo(GetWindowThreadProcessId(Window, nullptr), &Info);
    return Info.hwndFocus;
}

// Tab on the focused control; answers once the focus has moved (or after
// ten seconds). The program reads its input in order, so by then all keys
// posted before it were taken.
void PressTab(HWND Form)
{
    const HWND Focused = FocusOf(Form);
    PostMessageW(Focused, WM_KEYDOWN, VK_TAB, KeyFlags(VK_TAB, false, false, false));
    PostMessageW(Focused, WM_KEYUP, VK_TAB, KeyFlags(VK_TAB, false, false, true));
    for (int Attempt = 0; Attempt < 2000 && FocusOf(Form) == Focused; ++Attempt)
        Sleep(5);
}

// A key pressed on the focused control and held for Repeats more presses,
// then Tab. Answers the seconds that took.
double PressThenTab(HWND Form, WPARAM Key, int Repeats)
{
    const HWND Focused = FocusOf(Form);
    LARGE_INTEGER Frequency, Begin, End;
    QueryPerformanceFrequency(&Frequency);
    QueryPerformanceCounter(&Begin);
    PostMessageW(Focused, WM_KEYDOWN, Key, KeyFlags(Key, false, false, false));
    for (int Index = 0; Index < Repeats; ++Index)
        PostMessageW(Focused, WM_KEYDOWN, Key, KeyFlags(Key, false, true, false));
    PostMessageW(Focused, WM_KEYUP, Key, KeyFlags(Key, false, false, true));
    PressTab(Form);
    QueryPerformanceCounter(&End);
    return static_cast<double>(End.QuadPart - Begin.QuadPart) / static_cast<double>(Frequency.QuadPart);
}

// Makes the window the active one and waits until it is.
void Activate(HWND Window)
{
    // Asked again until it is: a request can be lost while the previous
    // change is still under way.
    for (int Attempt = 0; Attempt < 400 && GetForegroundWindow() != Window; ++Attempt) {
        SetForegroundWindow(Window);
        MSG Message;
        while (PeekMessageW(&Message, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageW(&Message);
        Sleep(5);
    }
    // The program takes its activation in its own time.
    Sleep(100);
}

// "걸린시간은 X.XXXXXXXX 초 입니다.": the seconds, or NaN for any other text.
double SecondsIn(const std::wstring& Text)
{
    const std::wstring Before = L"\uac78\ub9b0\uc2dc\uac04\uc740 ";
    const std::wstring After = L" \ucd08 \uc785\ub2c8\ub2e4.";
    if (Text.size() < Before.size() + After.size() + 10 || Text.compare(0, Before.size(), Before) != 0 ||
        Text.compare(Text.size() - After.size(), After.size(), After) != 0)
        return NAN;
    const std::wstring Number = Text.substr(Before.size(), Text.size() - Before.size() - After.size());
    const std::size_t Point = Number.find(L'.');
    if (Point == std::wstring::npos || Point == 0 || Number.size() - Point - 1 != 8)
        return NAN;
    for (std::size_t Index = 0; Index < Number.size(); ++Index)
        if (Index != Point && !(Number[Index] >= L'0' && Number[Index] <= L'9') && !(Index == 0 && Number[0] == L'-'))
            return NAN;
    return std::wcstod(Number.c_str(), nullptr);
}

// The description's font, made here as the program makes it. A font is a
// handle of its own process, so the program's cannot be read from here:
// text measured or drawn in another font has another size and shape.
HFONT DescriptionFont()
{
    static const HFONT Font =
        CreateFontW(-11 * Scale, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                    CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_SWISS, L"Tahoma");
    return Font;
}

// The size a label's caption takes in the description's font.
SIZE TextSize(HWND Label)
{
    const std::wstring Text = TextOf(Label);
    const HDC Context = GetDC(nullptr);
    const HGDIOBJ Previous = SelectObject(Context, DescriptionFont());
    SIZE Size{};
    GetTextExtentPoint32W(Context, Text.c_str(), static_cast<int>(Text.size()), &Size);
    SelectObject(Context, Previous);
    ReleaseDC(nullptr, Context);
    return Size;
}

// The pixels of a square at the top left of a device context.
std::vector<COLORREF> PixelsIn(HDC Context, int Size)
{
    std::vector<COLORREF> Pixels;
    for (int Y = 0; Y < Size; ++Y)
        for (int X = 0; X < Size; ++X)
            Pixels.push_back(GetPixel(Context, X, Y));
    return Pixels;
}

// Whether the icon control shows the system's icon of that name. An icon
// is copied into each process that uses it, so another process's handle
// means nothing here: what the screen shows is compared with the icon
// drawn here on the control's background.
bool ShowsIcon(HWND Control, const wchar_t* Name)
{
    const int Size = GetSystemMetrics(SM_CXICON);
    RECT Place{};
    GetWindowRect(Control, &Place);
    const HDC Screen = GetDC(nullptr);
    const HDC Context = CreateCompatibleDC(Screen);
    const HBITMAP Bitmap = CreateCompatibleBitmap(Screen, Size, Size);
    const HGDIOBJ Previous = SelectObject(Context, Bitmap);
    BitBlt(Context, 0, 0, Size, Size, Screen, Place.left, Place.top, SRCCOPY);
    const std::vector<COLORREF> Shown = PixelsIn(Context, Size);
    const HBRUSH Background = CreateSolidBrush(Shown.front());
    const RECT Whole{0, 0, Size, Size};
    FillRect(Context, &Whole, Background);
    DrawIconEx(Context, 0, 0, LoadIconW(nullptr, Name), Size, Size, 0, nullptr, DI_NORMAL);
    const bool Same = PixelsIn(Context, Size) == Shown;
    DeleteObject(Background);
    SelectObject(Context, Previous);
    DeleteObject(Bitmap);
    DeleteDC(Context);
    ReleaseDC(nullptr, Screen);
    return Same;
}

// What a screen reader is told of a window through MSAA: its accessible
// object's name and description, empty where it has none.
struct ReaderText {
    std::wstring Name;
    std::wstring Description;
};

ReaderText ReaderSees(HWND Window)
{
    ReaderText Seen;
    IAccessible* Object = nullptr;
    if (FAILED(AccessibleObjectFromWindow(Window, OBJID_CLIENT, __uuidof(IAccessible),
                                          reinterpret_cast<void**>(&Object))))
        return Seen;
    VARIANT Self{};
    Self.vt = VT_I4;
    Self.lVal = CHILDID_SELF;
    BSTR Text = nullptr;
    if (Object->get_accName(Self, &Text) == S_OK && Text)
        Seen.Name.assign(Text, SysStringLen(Text));
    SysFreeString(Text);
    Text = nullptr;
    if (Object->get_accDescription(Self, &Text) == S_OK && Text)
        Seen.Description.assign(Text, SysStringLen(Text));
    SysFreeString(Text);
    Object->Release();
    return Seen;
}

struct ExpectedControl {
    const wchar_t* Class;
    const wchar_t* Caption;
    RECT Place;
};

// The description's controls, in the order they are stacked. A label is
// fitted to its caption in its own font by the time the window shows, so
// only its top left corner is the description's.
const ExpectedControl Controls[] = {
    {L"Static", L"...", {144, 15, 156, 28}},
    {L"Static", L"...", {144, 48, 156, 61}},
    {L"Static", L"...", {144, 81, 156, 94}},
    {L"Button", L"sleep 1000", {6, 9, 130, 34}},
    {L"Button", L"for lool 10000000", {6, 42, 130, 67}},
    {L"Button", L"while loop 10000000", {6, 75, 130, 100}},
    {L"Button", L"Close", {318, 135, 393, 160}},
};

// Whether a label is fitted to its text: as wide as its measure, or a
// pixel or two wider where its ink reaches further (Wine draws Tahoma's
// dot wider than it measures it), and one line high.
bool FitsItsText(HWND Label, const RECT& Place)
{
    const SIZE Text = TextSize(Label);
    const int Width = Place.right - Place.left;
    return Width >= Text.cx && Width <= Text.cx + 2 * Scale && Place.bottom - Place.top == Text.cy;
}

void CheckLabel(HWND Label, const char* What)
{
    const RECT Place = PlaceInParent(Label);
    Check(Place.left == 144 * Scale && FitsItsText(Label, Place), What, Described(Place));
}

// The runs of columns with ink in a control as the screen shows it: each
// character standing apart from its neighbours is one ("..." is three).
int InkRunsOnScreen(HWND Control)
{
    RECT Place{};
    GetWindowRect(Control, &Place);
    const HDC Screen = GetDC(nullptr);
    const COLORREF Background = GetPixel(Screen, Place.left, Place.top);
    int Runs = 0;
    bool InRun = false;
    for (int X = Place.left; X < Place.right; ++X) {
        bool Ink = false;
        for (int Y = Place.top; Y < Place.bottom && !Ink; ++Y)
            Ink = GetPixel(Screen, X, Y) != Background;
        if (Ink && !InRun)
            ++Runs;
        InRun = Ink;
    }
    ReleaseDC(nullptr, Screen);
    return Runs;
}

// Which pixels of a bitmap are ink: those nearer the text's black than
// the background's colour, taken as the bitmap's most common one.
struct InkMask {
    int Width = 0;
    int Height = 0;
    std::vector<bool> Ink;
    bool At(int X, int Y) const { return Ink[static_cast<std::size_t>(Y * Width + X)]; }
};

InkMask InkOf(const std::vector<std::uint32_t>& Pixels, int Width, int Height)
{
    std::map<std::uint32_t, int> Counts;
    for (const std::uint32_t Pixel : Pixels)
        ++Counts[Pixel & 0xFFFFFF];
    std::uint32_t Background = 0;
    int Most = 0;
    for (const auto& [Colour, Count] : Counts)
        if (Count > Most)
            Most = Count, Background = Colour;
    const auto Brightness = [](std::uint32_t Pixel) {
        return static_cast<int>((Pixel >> 16 & 0xFF) + (Pixel >> 8 & 0xFF) + (Pixel & 0xFF));
    };
    InkMask Mask{Width, Height, {}};
    for (const std::uint32_t Pixel : Pixels)
        Mask.Ink.push_back(Brightness(Pixel) * 2 < Brightness(Background));
    return Mask;
}

// The pixels of a rectangle of the device context, top row first.
std::vector<std::uint32_t> PixelsOf(HDC Context, const RECT& Area)
{
    const int Width = Area.right - Area.left, Height = Area.bottom - Area.top;
    BITMAPINFO Info{};
    Info.bmiHeader = {sizeof(BITMAPINFOHEADER), Width, -Height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* Bits = nullptr;
    const HDC Memory = CreateCompatibleDC(Context);
    const HBITMAP Bitmap = CreateDIBSection(Memory, &Info, DIB_RGB_COLORS, &Bits, nullptr, 0);
    const HGDIOBJ Previous = SelectObject(Memory, Bitmap);
    BitBlt(Memory, 0, 0, Width, Height, Context, Area.left, Area.top, SRCCOPY);
    GdiFlush();
    const auto* First = static_cast<const std::uint32_t*>(Bits);
    std::vector<std::uint32_t> Pixels(First, First + static_cast<std::size_t>(Width) * static_cast<std::size_t>(Height));
    SelectObject(Memory, Previous);
    DeleteObject(Bitmap);
    DeleteDC(Memory);
    return Pixels;
}

// The text's ink as drawn here in the description's font, cut to its
// ink's bounds.
InkMask DrawnHere(const std::wstring& Text)
{
    const HDC Screen = GetDC(nullptr);
    const HDC Memory = CreateCompatibleDC(Screen);
    const HGDIOBJ PreviousFont = SelectObject(Memory, DescriptionFont());
    RECT Extent{0, 0, 0, 0};
    DrawTextW(Memory, Text.c_str(), static_cast<int>(Text.size()), &Extent, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
    const int Width = Extent.right + 8 * Scale, Height = Extent.bottom + 4 * Scale;
    const HBITMAP Bitmap = CreateCompatibleBitmap(Screen, Width, Height);
    const HGDIOBJ PreviousBitmap = SelectObject(Memory, Bitmap);
    RECT Whole{0, 0, Width, Height};
    FillRect(Memory, &Whole, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    SetTextColor(Memory, RGB(0, 0, 0));
    SetBkMode(Memory, TRANSPARENT);
    RECT Place{2 * Scale, 2 * Scale, Width, Height};
    DrawTextW(Memory, Text.c_str(), static_cast<int>(Text.size()), &Place, DT_SINGLELINE | DT_NOPREFIX);
    const InkMask All = InkOf(PixelsOf(Memory, Whole), Width, Height);
    SelectObject(Memory, PreviousBitmap);
    SelectObject(Memory, PreviousFont);
    DeleteObject(Bitmap);
    DeleteDC(Memory);
    ReleaseDC(nullptr, Screen);
    int Left = Width, Right = -1, Top = Height, Bottom = -1;
    for (int Y = 0; Y < Height; ++Y)
        for (int X = 0; X < Width; ++X)
            if (All.At(X, Y))
                Left = std::min(Left, X), Right = std::max(Right, X), Top = std::min(Top, Y), Bottom = std::max(Bottom, Y);
    InkMask Cut{std::max(Right - Left + 1, 0), std::max(Bottom - Top + 1, 0), {}};
    for (int Y = Top; Y <= Bottom; ++Y)
        for (int X = Left; X <= Right; ++X)
            Cut.Ink.push_back(All.At(X, Y));
    return Cut;
}

// Whether the shown ink is the text's and nothing else: the text's ink
// somewhere in it exactly as drawn here, and no ink beside it.
bool ShowsOnly(const InkMask& Shown, const InkMask& Text)
{
    if (Text.Width == 0 || std::count(Shown.Ink.begin(), Shown.Ink.end(), true) !=
                               std::count(Text.Ink.begin(), Text.Ink.end(), true))
        return false;
    for (int Top = 0; Top + Text.Height <= Shown.Height; ++Top)
        for (int Left = 0; Left + Text.Width <= Shown.Width; ++Left) {
            bool Same = true;
            for (int Y = 0; Y < Text.Height && Same; ++Y)
                for (int X = 0; X < Text.Width && Same; ++X)
                    Same = Shown.At(Left + X, Top + Y) == Text.At(X, Y);
            if (Same)
                return true;
        }
    return false;
}

// What the control shows on screen of its caption: the whole, or its
// beginning, up to a character, and an ellipsis; empty for anything else,
// such as a caption cut at either end or within a letter. Looked for
// inside the frame a button draws around it, in a window that is not
// active, where no button draws the focus's dotted frame.
std::wstring ShownNow(HWND Control)
{
    RECT Place{};
    GetWindowRect(Control, &Place);
    if (ClassOf(Control) != L"Static")
        InflateRect(&Place, -GetSystemMetrics(SM_CXEDGE), -GetSystemMetrics(SM_CYEDGE));
    const HDC Screen = GetDC(nullptr);
    const InkMask Shown = InkOf(PixelsOf(Screen, Place), Place.right - Place.left, Place.bottom - Place.top);
    ReleaseDC(nullptr, Screen);
    const std::wstring Caption = TextOf(Control);
    if (ShowsOnly(Shown, DrawnHere(Caption)))
        return Caption;
    for (std::size_t Length = Caption.size(); Length-- > 0;)
        if (ShowsOnly(Shown, DrawnHere(Caption.substr(0, Length) + L"...")))
            return Caption.substr(0, Length) + L"...";
    return L"";
}

// The same, once the control has painted what it was last told: the
// program paints in its own time, so the screen is read until two
// readings agree on something shown.
std::wstring ShownOnScreen(HWND Control)
{
    std::wstring Previous, Shown = ShownNow(Control);
    for (int Attempt = 0; Attempt < 50 && (Shown.empty() || Shown != Previous); ++Attempt) {
        Sleep(20);
        Previous = std::exchange(Shown, ShownNow(Control));
    }
    return Shown;
}

void CheckShown(HWND Control)
{
    const std::wstring Shown = ShownOnScreen(Control);
    Check(!Shown.empty(), "the control shows its whole caption, or its beginning and an ellipsis",
          TextOf(Control) + L" shown as '" + Shown + L"'");
}

// The frame around a window's client area, as the system draws it at the
// density the program was started at (the frame grows with it).
RECT FrameOf(HWND Window)
{
    RECT Frame{0, 0, 0, 0};
    const auto Style = static_cast<DWORD>(GetWindowLongPtrW(Window, GWL_STYLE));
    const auto ExtendedStyle = static_cast<DWORD>(GetWindowLongPtrW(Window, GWL_EXSTYLE));
    // Only from Windows 10 on.
    using AdjustForDensity = BOOL(WINAPI*)(RECT*, DWORD, BOOL, DWORD, UINT);
    const auto ForDensity = reinterpret_cast<AdjustForDensity>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"user32.dll"), "AdjustWindowRectExForDpi")));
    if (!ForDensity || !ForDensity(&Frame, Style, FALSE, ExtendedStyle, static_cast<UINT>(ProgramDensity)))
        AdjustWindowRectEx(&Frame, Style, FALSE, ExtendedStyle);
    return Frame;
}

// What screen readers are told of the program's windows changing their
// description (EVENT_OBJECT_DESCRIPTIONCHANGE), as they are told it:
// out of the program's process, into this thread's queue.
std::vector<HWND> DescriptionsChanged;

void CALLBACK HearDescriptionChange(HWINEVENTHOOK, DWORD, HWND Window, LONG Object, LONG Child, DWORD, DWORD)
{
    if (Object == OBJID_CLIENT && Child == CHILDID_SELF)
        DescriptionsChanged.push_back(Window);
}

void ListenForDescriptionChanges(DWORD Process)
{
    if (!SetWinEventHook(EVENT_OBJECT_DESCRIPTIONCHANGE, EVENT_OBJECT_DESCRIPTIONCHANGE, nullptr,
                         HearDescriptionChange, Process, 0, WINEVENT_OUTOFCONTEXT))
        Abandon("no screen reader's hook could be set");
}

// How many changes of the window's description readers were told of so
// far, once what is on its way has arrived.
int DescriptionChangesOf(HWND Window)
{
    for (int Round = 0; Round < 30; ++Round) {
        MSG Message;
        while (PeekMessageW(&Message, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageW(&Message);
        Sleep(10);
    }
    return static_cast<int>(std::count(DescriptionsChanged.begin(), DescriptionsChanged.end(), Window));
}

double CounterSeconds()
{
    LARGE_INTEGER Frequency, Now;
    QueryPerformanceFrequency(&Frequency);
    QueryPerformanceCounter(&Now);
    return static_cast<double>(Now.QuadPart) / static_cast<double>(Frequency.QuadPart);
}

// "sleep 1000" clicked three times, and on until one click reads one second
// within 20 microseconds, up to fifteen times. Unpreempted, a reading is off
// by tenths of a microsecond. A busy machine may preempt the program as one
// sleep ends, and that click reads late, but no load makes every click
// late, as a sleep that ends late by a fault of its own does. No load can
// make a reading short of one second either: a sleep never ends early,
// and one without its final wait ends before its time on most clicks. Nor
// can a reading be longer than the click took by this probe's own clock.
// Every reading is held to both. Answers whether all held, with each
// reading, and counts the results shown.
bool SleepReadsOneSecond(HWND Button, HWND Label, int& Results, std::wstring& Readings)
{
    constexpr double Within = 0.00002;
    // The calibration's error stays below a tenth of it.
    constexpr double Margin = 0.00001;
    bool Honest = true;
    double Best = INFINITY;
    for (int Click = 0; Click < 15 && Honest && (Click < 3 || Best - 1.0 > Within); ++Click) {
        const double Before = CounterSeconds();
        DWORD_PTR Ignored = 0;
        SendMessageTimeoutW(Button, BM_CLICK, 0, 0, SMTO_ABORTIFHUNG, 20000, &Ignored);
        const double Took = CounterSeconds() - Before;
        ++Results;
        const double Seconds = SecondsIn(TextOf(Label));
        Honest = Seconds >= 1.0 - Margin && Seconds <= Took + Margin;
        Best = std::min(Best, Seconds);
        wchar_t Reading[64];
        std::swprintf(Reading, 64, L"%ls%.8f in %.6f s", Readings.empty() ? L"" : L", ", Seconds, Took);
        Readings += Reading;
    }
    return Honest && Best - 1.0 <= Within;
}

void CheckWindow(const PROCESS_INFORMATION& Process)
{
    const HWND Form = WaitForWindow(Process, nullptr);
    ListenForDescriptionChanges(Process.dwProcessId);
    Check(TextOf(Form) == L"Form1", "the title is Form1", TextOf(Form));

    RECT Outer{}, Client{}, Area{};
    GetWindowRect(Form, &Outer);
    GetClientRect(Form, &Client);
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &Area, 0);
    const int Width = 430 * Scale, Height = 205 * Scale;
    Check(Outer.right - Outer.left == Width && Outer.bottom - Outer.top == Height,
          "the outer size is 430 x 205 at the form's scale", Described(Outer));
    const RECT Frame = FrameOf(Form);
    Check(Client.right == Width - (Frame.right - Frame.left) && Client.bottom == Height - (Frame.bottom - Frame.top),
          "the client area is the outer size less the frame", Described(Client));
    Check(Outer.left == Area.left + (Area.right - Area.left - Width) / 2 &&
              Outer.top == Area.top + (Area.bottom - Area.top - Height) / 2,
          "the window is centred on the primary monitor's work area", Described(Outer));

    const std::vector<HWND> Children = ChildrenOf(Form);
    Check(Children.size() == std::size(Controls), "the window has seven controls");
    if (Children.size() != std::size(Controls))
        return;
    for (std::size_t Index = 0; Index < Children.size(); ++Index) {
        const HWND Child = Children[Index];
        const ExpectedControl& Expected = Controls[Index];
        const RECT Place = PlaceInParent(Child);
        const RECT Want{Expected.Place.left * Scale, Expected.Place.top * Scale, Expected.Place.right * Scale,
                        Expected.Place.bottom * Scale};
        const bool IsLabel = std::wstring(Expected.Class) == L"Static";
        const bool Placed = Place.left == Want.left && Place.top == Want.top &&
                            (IsLabel ? FitsItsText(Child, Place)
                                     : Place.right == Want.right && Place.bottom == Want.bottom);
        const bool TabStop = (GetWindowLongPtrW(Child, GWL_STYLE) & WS_TABSTOP) != 0;
        const std::wstring Seen = ClassOf(Child) + L" '" + TextOf(Child) + L"' " + Described(Place) +
                                  (TabStop ? L" tab stop" : L"");
        Check(_wcsicmp(ClassOf(Child).c_str(), Expected.Class) == 0 && TextOf(Child) == Expected.Caption && Placed &&
                  TabStop == !IsLabel,
              "a control of the description, in its place", Seen);
    }
    const HWND Labels[] = {Children[0], Children[1], Children[2]};
    for (const HWND Label : Labels)
        Check(InkRunsOnScreen(Label) == 3, "each label shows all three of its dots");
    const HWND Buttons[] = {Children[3], Children[4], Children[5], Children[6]};

    Check(FocusOf(Form) == Buttons[0], "the first button has the focus", TextOf(FocusOf(Form)));
    bool InOrder = true;
    for (int Step = 1; Step <= 4; ++Step) {
        PressTab(Form);
        InOrder = InOrder && FocusOf(Form) == Buttons[Step % 4];
    }
    Check(InOrder, "Tab moves from the first button through the other three and back");

    // The results each label has been given, one by each press or click.
    int Results[3] = {};
    // Enter held on "sleep 1000": one press, one second.
    const double Held = PressThenTab(Form, VK_RETURN, 3);
    ++Results[0];
    const std::wstring Pressed = TextOf(Labels[0]);
    Check(!std::isnan(SecondsIn(Pressed)) && Held > 0.9 && Held < 1.9, "Enter held down presses the focused button once",
          Pressed);
    Check(FocusOf(Form) == Buttons[1], "the focus is on the second button");
    PressThenTab(Form, VK_SPACE, 3);
    ++Results[1];
    Check(!std::isnan(SecondsIn(TextOf(Labels[1]))), "Space presses the focused button", TextOf(Labels[1]));

    // Another window activated and then the form again: the focus comes
    // back to the button that had it.
    const HWND Focused = FocusOf(Form);
    const HWND Other = CreateWindowExW(0, L"STATIC", L"probe", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, nullptr, nullptr,
                                       GetModuleHandleW(nullptr), nullptr);
    Activate(Other);
    const bool Left = FocusOf(Form) != Focused;
    for (const HWND Child : Children)
        CheckShown(Child);
    // A caption changed later is fitted anew: a short one shown whole,
    // the button's own again as it was, its accessible name whole.
    const std::wstring Longest = TextOf(Buttons[2]), Before = ShownOnScreen(Buttons[2]);
    DWORD_PTR Set = 0;
    SendMessageTimeoutW(Buttons[2], WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"while"), SMTO_ABORTIFHUNG, 10000, &Set);
    const std::wstring Short = ShownOnScreen(Buttons[2]);
    SendMessageTimeoutW(Buttons[2], WM_SETTEXT, 0, reinterpret_cast<LPARAM>(Longest.c_str()), SMTO_ABORTIFHUNG, 10000,
                        &Set);
    const std::wstring Again = ShownOnScreen(Buttons[2]), Name = ReaderSees(Buttons[2]).Name;
    Check(Short == L"while" && Again == Before && Name == Longest,
          "a caption changed later is shown anew, whole where it fits",
          Short + L", then " + Again + L", heard as " + Name);
    // Gone, it hands the activation back to the window under it.
    DestroyWindow(Other);
    Activate(Form);
    Check(Left && FocusOf(Form) == Focused, "the focus comes back to its button when the window is active again",
          TextOf(FocusOf(Form)));

    // Space held on "sleep 1000" as well: one press, one second.
    PressTab(Form);
    PressTab(Form);
    // Only "sleep 1000" takes a second.
    const double HeldSpace = PressThenTab(Form, VK_SPACE, 3);
    ++Results[0];
    Check(HeldSpace > 0.9 && HeldSpace < 1.9,
          "Space held down presses the focused button once", TextOf(Labels[0]));

    const std::wstring Untouched = TextOf(Labels[2]);
    Check(Untouched == L"...", "a label no button has filled still reads ...");
    Check(ReaderSees(Buttons[2]).Description.empty(), "a screen reader hears no description before the first result",
          ReaderSees(Buttons[2]).Description);
    for (int Index : {2, 0, 1}) {
        const std::wstring Others[] = {TextOf(Labels[(Index + 1) % 3]), TextOf(Labels[(Index + 2) % 3])};
        if (Index == 0) {
            std::wstring Readings;
            Check(SleepReadsOneSecond(Buttons[0], Labels[0], Results[0], Readings),
                  "sleep 1000 reads one second within 20 us at best, never less, never more than the click took",
                  Readings);
        } else {
            DWORD_PTR Ignored = 0;
            SendMessageTimeoutW(Buttons[Index], BM_CLICK, 0, 0, SMTO_ABORTIFHUNG, 20000, &Ignored);
            ++Results[Index];
            const double Seconds = SecondsIn(TextOf(Labels[Index]));
            Check(Seconds >= 0.0 && Seconds < 1.0, "a loop's result is a sentence of under a second",
                  TextOf(Labels[Index]));
        }
        Check(TextOf(Labels[(Index + 1) % 3]) == Others[0] && TextOf(Labels[(Index + 2) % 3]) == Others[1],
              "the other labels keep their text");
        CheckLabel(Labels[Index], "the label fits its sentence, its left edge kept");
        CheckShown(Labels[Index]);
    }

    // A screen reader on a button hears its caption, and the result its
    // label shows as the button's description; Close has no label.
    bool Told = true;
    std::wstring Heard;
    for (int Index = 0; Index < 4; ++Index) {
        const ReaderText Seen = ReaderSees(Buttons[Index]);
        Told = Told && Seen.Name == Controls[3 + Index].Caption &&
               Seen.Description == (Index < 3 ? TextOf(Labels[Index]) : L"");
        Heard += Seen.Name + L": " + Seen.Description + L"; ";
    }
    Check(Told, "a screen reader hears each button with its label's text as the description", Heard);
    std::wstring Changes;
    bool OncePerResult = true;
    for (int Index = 0; Index < 3; ++Index) {
        const int Changed = DescriptionChangesOf(Buttons[Index]);
        OncePerResult = OncePerResult && Changed == Results[Index];
        Changes += std::to_wstring(Changed) + L" for " + std::to_wstring(Results[Index]) + L" results; ";
    }
    Check(OncePerResult && DescriptionChangesOf(Buttons[3]) == 0,
          "a screen reader is told once of each result, as a change of its button's description", Changes);

    DWORD_PTR Ignored = 0;
    SendMessageTimeoutW(Buttons[3], BM_CLICK, 0, 0, SMTO_ABORTIFHUNG, 10000, &Ignored);
    Check(ExitStatus(Process) == 0, "Close ends the program with status 0");
}

// For the README's picture: the three measurements made, then the window
// left open until a line arrives on standard input.
void Demonstrate(const PROCESS_INFORMATION& Process)
{
    const HWND Form = WaitForWindow(Process, nullptr);
    const std::vector<HWND> Children = ChildrenOf(Form);
    if (Children.size() != std::size(Controls))
        Abandon("the window does not have its seven controls");
    for (int Index : {3, 4, 5}) {
        DWORD_PTR Ignored = 0;
        SendMessageTimeoutW(Children[Index], BM_CLICK, 0, 0, SMTO_ABORTIFHUNG, 20000, &Ignored);
    }
    // Active, as a person who just clicked sees it.
    SetForegroundWindow(Form);
    std::printf("shown\n");
    std::fflush(stdout);
    char Line[16];
    if (!std::fgets(Line, sizeof Line, stdin))
        Line[0] = 0;
    DWORD_PTR Ignored = 0;
    SendMessageTimeoutW(Children[6], BM_CLICK, 0, 0, SMTO_ABORTIFHUNG, 10000, &Ignored);
    Check(ExitStatus(Process) == 0, "Close ends the program with status 0");
}

// How far from one second "sleep 1000" reads as a person makes it: clicked,
// and pressed with Enter, after the program sat idle for 0.6 s, and again
// at once after that.
void MeasureClicks(const PROCESS_INFORMATION& Process)
{
    const HWND Form = WaitForWindow(Process, nullptr);
    const std::vector<HWND> Children = ChildrenOf(Form);
    if (Children.size() != std::size(Controls))
        Abandon("the window does not have its seven controls");
    // The window shows before its first button takes the focus.
    for (int Attempt = 0; Attempt < 500 && FocusOf(Form) != Children[3]; ++Attempt)
        Sleep(10);
    if (FocusOf(Form) != Children[3])
        Abandon("the first button does not have the focus");
    DWORD_PTR Ignored = 0;
    for (int Round = 0; Round < 3; ++Round)
        for (const bool Enter : {false, true})
            for (const bool Idle : {true, false}) {
                if (Idle)
                    Sleep(600);
                if (Enter) {
                    // Tab waited for after Enter, which was taken before it;
                    // round the four buttons back to the first.
                    PressThenTab(Form, VK_RETURN, 0);
                    for (int Step = 0; Step < 3; ++Step)
                        PressTab(Form);
                } else {
                    SendMessageTimeoutW(Children[3], BM_CLICK, 0, 0, SMTO_ABORTIFHUNG, 20000, &Ignored);
                }
                std::printf("%s %s %.8f\n", Idle ? "idle" : "again", Enter ? "enter" : "click",
                            SecondsIn(TextOf(Children[0])) - 1.0);
            }
    std::fflush(stdout);
    SendMessageTimeoutW(Children[6], BM_CLICK, 0, 0, SMTO_ABORTIFHUNG, 10000, &Ignored);
    Check(ExitStatus(Process) == 0, "Close ends the program with status 0");
}

enum class TStartedAs { Minimised, Maximised, Normal };

// The window as the show command it was started with opens it. A request
// to start hidden is not obeyed: a window nobody can see or reach would
// leave the program running with no way to use or close it.
void CheckStartedAs(const PROCESS_INFORMATION& Process, TStartedAs Expected)
{
    const HWND Form = WaitForWindow(Process, nullptr);
    const auto InState = [Form, Expected] {
        switch (Expected) {
        case TStartedAs::Minimised:
            return IsIconic(Form) && !IsZoomed(Form);
        case TStartedAs::Maximised:
            return IsZoomed(Form) && !IsIconic(Form);
        case TStartedAs::Normal:
            break;
        }
        return IsWindowVisible(Form) && !IsIconic(Form) && !IsZoomed(Form);
    };
    // The window is shown first and changes its state a moment later
    // under some window systems.
    for (int Attempt = 0; Attempt < 100 && !InState(); ++Attempt)
        Sleep(20);
    Check(InState(), Expected == TStartedAs::Minimised   ? "started minimised, the window opens minimised"
                     : Expected == TStartedAs::Maximised ? "started maximised, the window opens maximised"
                                                         : "started hidden, the window opens as normal");
    // The close box's command.
    PostMessageW(Form, WM_SYSCOMMAND, SC_CLOSE, 0);
    Check(ExitStatus(Process) == 0, "closing the window ends the program with status 0");
}

// Started minimised and active, as by start /min, then restored as the
// taskbar does it: the first button has the focus, and Enter presses it.
void CheckRestored(const PROCESS_INFORMATION& Process)
{
    const HWND Form = WaitForWindow(Process, nullptr);
    for (int Attempt = 0; Attempt < 100 && !IsIconic(Form); ++Attempt)
        Sleep(20);
    Check(IsIconic(Form), "started minimised, the window opens minimised");
    PostMessageW(Form, WM_SYSCOMMAND, SC_RESTORE, 0);
    for (int Attempt = 0; Attempt < 100 && IsIconic(Form); ++Attempt)
        Sleep(20);
    Sleep(200);
    const std::vector<HWND> Children = ChildrenOf(Form);
    if (Children.size() != std::size(Controls))
        Abandon("the window does not have its seven controls");
    Check(FocusOf(Form) == Children[3], "restored, the first button has the focus", TextOf(FocusOf(Form)));
    PressThenTab(Form, VK_RETURN, 0);
    Check(!std::isnan(SecondsIn(TextOf(Children[0]))), "restored, Enter presses the focused button",
          TextOf(Children[0]));
    PostMessageW(Form, WM_SYSCOMMAND, SC_CLOSE, 0);
    Check(ExitStatus(Process) == 0, "closing the window ends the program with status 0");
}

BOOL CALLBACK TakePropertyName(HWND, LPWSTR Name, HANDLE, ULONG_PTR Names)
{
    // Wine keeps its own properties on every window, which Windows does not.
    if (IS_INTRESOURCE(Name) || std::wcsncmp(Name, L"__wine", 6) != 0)
        reinterpret_cast<std::vector<std::wstring>*>(Names)->push_back(
            IS_INTRESOURCE(Name) ? std::wstring(1, static_cast<wchar_t>(reinterpret_cast<ULONG_PTR>(Name))) + L"#"
                                 : std::wstring(Name));
    return TRUE;
}

// What any other program on the desktop may do to a window: every
// property it carries and its user data overwritten with garbage.
// Answers how many values were written.
int Tamper(HWND Window)
{
    const auto Garbage = reinterpret_cast<HANDLE>(static_cast<ULONG_PTR>(0x2BADBEEF));
    std::vector<std::wstring> Names;
    EnumPropsExW(Window, TakePropertyName, reinterpret_cast<ULONG_PTR>(&Names));
    int Written = 0;
    for (const std::wstring& Name : Names) {
        const bool Atom = Name.size() == 2 && Name[1] == L'#';
        const wchar_t* Key = Atom ? MAKEINTATOM(Name[0]) : Name.c_str();
        Written += SetPropW(Window, Key, Garbage) ? 1 : 0;
    }
    SetLastError(0);
    if (SetWindowLongPtrW(Window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(Garbage)) || GetLastError() == 0)
        ++Written;
    return Written;
}

// The program's windows tampered with from here, then used in every way
// that finds a window's peer: clicks, keys, the focus given back, Close.
void CheckTampered(const PROCESS_INFORMATION& Process)
{
    const HWND Form = WaitForWindow(Process, nullptr);
    const std::vector<HWND> Children = ChildrenOf(Form);
    if (Children.size() != std::size(Controls))
        Abandon("the window does not have its seven controls");
    int Written = Tamper(Form);
    for (const HWND Child : Children)
        Written += Tamper(Child);
    Check(Written >= 8, "the probe could write the windows' values", std::to_wstring(Written));

    PressThenTab(Form, VK_RETURN, 0);
    Check(!std::isnan(SecondsIn(TextOf(Children[0]))), "Enter still presses the focused button", TextOf(Children[0]));
    DWORD_PTR Ignored = 0;
    SendMessageTimeoutW(Children[5], BM_CLICK, 0, 0, SMTO_ABORTIFHUNG, 20000, &Ignored);
    Check(!std::isnan(SecondsIn(TextOf(Children[2]))), "a click still measures", TextOf(Children[2]));
    const HWND Focused = FocusOf(Form);
    const HWND Other = CreateWindowExW(0, L"STATIC", L"probe", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, nullptr, nullptr,
                                       GetModuleHandleW(nullptr), nullptr);
    Activate(Other);
    DestroyWindow(Other);
    Activate(Form);
    Check(FocusOf(Form) == Focused, "the focus still comes back to its button", TextOf(FocusOf(Form)));
    SendMessageTimeoutW(Children[6], BM_CLICK, 0, 0, SMTO_ABORTIFHUNG, 10000, &Ignored);
    Check(ExitStatus(Process) == 0, "Close still ends the program with status 0");
}

// Until the label's text is not what it was, or ten seconds.
std::wstring ChangedText(HWND Label, const std::wstring& Was)
{
    std::wstring Now = TextOf(Label);
    for (int Attempt = 0; Attempt < 1000 && Now == Was; ++Attempt) {
        Sleep(10);
        Now = TextOf(Label);
    }
    return Now;
}

// What any other program may send the form: a click told of a window that
// is not one of its buttons, and the messages of a window's destruction,
// sent and posted to each of its windows. None may change anything.
void CheckForged(const PROCESS_INFORMATION& Process)
{
    const HWND Form = WaitForWindow(Process, nullptr);
    const std::vector<HWND> Children = ChildrenOf(Form);
    if (Children.size() != std::size(Controls))
        Abandon("the window does not have its seven controls");
    const HWND Foreign = CreateWindowExW(0, L"BUTTON", L"sleep 1000", WS_POPUP | BS_PUSHBUTTON, 0, 0, 80, 25,
                                         nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    const struct {
        const wchar_t* What;
        HWND Control;
    } Notifications[] = {
        {L"a button of the probe's own", Foreign},
        {L"a label of the form", Children[0]},
        {L"no window at all", nullptr},
    };
    DWORD_PTR Ignored = 0;
    for (const auto& Notification : Notifications) {
        // Each as "sleep 1000" would tell its click, by its identifier.
        SendMessageTimeoutW(Form, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(Children[3]), BN_CLICKED),
                            reinterpret_cast<LPARAM>(Notification.Control), SMTO_ABORTIFHUNG, 20000, &Ignored);
        Check(TextOf(Children[0]) == L"...", "a click told of another window than the form's button does nothing",
              Notification.What);
    }
    DestroyWindow(Foreign);

    std::vector<HWND> Windows{Form};
    Windows.insert(Windows.end(), Children.begin(), Children.end());
    std::vector<std::wstring> Texts;
    for (const HWND Window : Windows)
        Texts.push_back(TextOf(Window));
    for (const UINT Message : {WM_DESTROY, WM_NCDESTROY})
        for (const HWND Window : Windows) {
            SendMessageTimeoutW(Window, Message, 0, 0, SMTO_ABORTIFHUNG, 10000, &Ignored);
            PostMessageW(Window, Message, 0, 0);
        }
    // Posted after them, so taken after them: a click on the first loop.
    PostMessageW(Children[4], BM_CLICK, 0, 0);
    const std::wstring Measured = ChangedText(Children[1], Texts[2]);
    Check(!std::isnan(SecondsIn(Measured)), "after forged destroys a click still measures", Measured);
    bool Kept = true;
    std::wstring Seen;
    for (std::size_t Index = 0; Index < Windows.size(); ++Index) {
        const std::wstring Text = TextOf(Windows[Index]);
        Kept = Kept && IsWindowVisible(Windows[Index]) && (Index == 2 || Text == Texts[Index]);
        Seen += Text + L"; ";
    }
    Check(Kept, "after forged destroys every window is there with its text", Seen);
    // The click left the focus on its button; Tab takes it to the next.
    PressTab(Form);
    PressThenTab(Form, VK_RETURN, 0);
    Check(!std::isnan(SecondsIn(TextOf(Children[2]))), "after forged destroys Tab and Enter press the next button",
          TextOf(Children[2]));
    SendMessageTimeoutW(Children[6], BM_CLICK, 0, 0, SMTO_ABORTIFHUNG, 10000, &Ignored);
    Check(ExitStatus(Process) == 0, "after forged destroys Close ends the program with status 0");
}

void CheckErrorBox(const PROCESS_INFORMATION& Process, const std::wstring& Program)
{
    // The dialog window class of message boxes; then a moment to draw it.
    const HWND Box = WaitForWindow(Process, L"#32770");
    Sleep(300);
    std::wstring Title = Program.substr(Program.find_last_of(L"\\") + 1);
    Title.resize(Title.find_last_of(L'.'));
    Check(TextOf(Box) == Title, "the box is titled with the program's name", TextOf(Box));
    std::vector<std::wstring> Texts, ButtonCaptions;
    bool Icon = false;
    for (const HWND Child : ChildrenOf(Box)) {
        const std::wstring Class = ClassOf(Child);
        if (_wcsicmp(Class.c_str(), L"Button") == 0)
            ButtonCaptions.push_back(TextOf(Child));
        else if (_wcsicmp(Class.c_str(), L"Static") == 0 && (GetWindowLongPtrW(Child, GWL_STYLE) & SS_TYPEMASK) == SS_ICON)
            Icon = ShowsIcon(Child, IDI_ERROR);
        else if (_wcsicmp(Class.c_str(), L"Static") == 0 && !TextOf(Child).empty())
            Texts.push_back(TextOf(Child));
    }
    Check(Texts.size() == 1 && Texts[0] == L"Resource TForm1 not found.", "the box says the description is missing",
          Texts.empty() ? L"" : Texts[0]);
    Check(ButtonCaptions.size() == 1 && ButtonCaptions[0] == L"OK", "the box has one button, OK");
    Check(Icon, "the box shows the error icon");
    Check(FindWindowW(nullptr, L"Form1") == nullptr, "no window opened");
    PostMessageW(Box, WM_COMMAND, IDOK, 0);
    Check(ExitStatus(Process) == 1, "once the box is answered the program ends with status 1");
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr,
                     "usage: %s window|minimised|restored|maximised|hidden|tampered|forged|error|clicks|demonstrate "
                     "PROGRAM.exe\n",
                     argv[0]);
        return 2;
    }
    const std::string Scenario = argv[1];
    const std::wstring Program = WindowsPath(argv[2]);
    // The screen reader's side of MSAA goes through COM.
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    // The probe measures in the same pixels as the program, started at
    // the same density.
    SetProcessDPIAware();
    const HDC Screen = GetDC(nullptr);
    ProgramDensity = GetDeviceCaps(Screen, LOGPIXELSY);
    ReleaseDC(nullptr, Screen);
    Scale = ProgramDensity >= 192 ? ProgramDensity / 96 : 1;
    try {
        if (Scenario == "window")
            CheckWindow(Start(Program, SW_SHOWNORMAL));
        else if (Scenario == "minimised")
            CheckStartedAs(Start(Program, SW_SHOWMINNOACTIVE), TStartedAs::Minimised);
        else if (Scenario == "restored")
            CheckRestored(Start(Program, SW_SHOWMINIMIZED));
        else if (Scenario == "tampered")
            CheckTampered(Start(Program, SW_SHOWNORMAL));
        else if (Scenario == "forged")
            CheckForged(Start(Program, SW_SHOWNORMAL));
        else if (Scenario == "maximised")
            CheckStartedAs(Start(Program, SW_SHOWMAXIMIZED), TStartedAs::Maximised);
        else if (Scenario == "hidden")
            CheckStartedAs(Start(Program, SW_HIDE), TStartedAs::Normal);
        else if (Scenario == "clicks")
            MeasureClicks(Start(Program, SW_SHOWNORMAL));
        else if (Scenario == "demonstrate")
            Demonstrate(Start(Program, SW_SHOWNORMAL));
        else if (Scenario == "error")
            CheckErrorBox(Start(Program, SW_SHOWNORMAL), Program);
        else {
            std::fprintf(stderr, "%s: no scenario %s\n", argv[0], argv[1]);
            return 2;
        }
    } catch (const Abandoned&) {
        return 1;
    }
    // A check that failed early leaves it running, and with it whatever
    // waits for the processes of this run.
    if (Probed && WaitForSingleObject(Probed, 0) == WAIT_TIMEOUT) {
        TerminateProcess(Probed, 255);
        Check(false, "the program had to be ended");
    }
    return Failures == 0 ? 0 : 1;
}
