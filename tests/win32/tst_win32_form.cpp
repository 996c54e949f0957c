// The Win32 backend in the test's own process: the form layer finds the
// resources the program carries, and nothing else; a form takes a click
// only from a button of its own.

#include "tests/support/PlainTest.h"

#include "vcl/Resources.h"
#include "vcl/win32/Win32Peer.h"

// <windows.h> makes FindResource a macro for its own.
#undef FindResource

int main()
{
    Case("a resource of the program is found by name, with its bytes", [] {
        AnsiString Contents;
        if (!FindResource("TTABFORM", Contents))
            return std::string("TTABFORM not found");
        return std::string(Contents.c_str()).rfind("object TabForm: TTabForm", 0) == 0
                   ? std::string()
                   : "it begins: " + std::string(Contents.c_str()).substr(0, 30);
    });

    Case("a resource the program does not carry is not found", [] {
        AnsiString Contents = "untouched";
        return !FindResource("TNOSUCHFORM", Contents) && Contents == "untouched" ? std::string()
                                                                                  : std::string("found");
    });

    Case("a form takes a click told by a button of its own, and no other", [] {
        const std::unique_ptr<TApplicationPeer> Peer = Backend::NewApplicationPeer();
        int Arguments = 0;
        Peer->Initialize(Arguments, nullptr);
        const std::unique_ptr<TFormPeer> Forms[] = {Backend::NewFormPeer(), Backend::NewFormPeer()};
        const std::unique_ptr<TButtonPeer> Buttons[] = {Backend::NewButtonPeer(), Backend::NewButtonPeer()};
        int Clicks[2] = {0, 0};
        for (int Index = 0; Index < 2; ++Index)
            Buttons[Index]->OnClick = GuardedEvent([&Clicks, Index] { ++Clicks[Index]; });
        // The second button is left where a control waits for its parent.
        Buttons[0]->SetParent(Forms[1].get());
        const struct {
            const char* Told;
            int Form;
            int Button;
            int Clicked;
        } Notifications[] = {
            {"the second form, of its own button", 1, 0, 1},
            {"the first form, of the second form's button", 0, 0, 0},
            {"the first form, of a button with no form yet", 0, 1, 0},
            {"the second form, of a button with no form yet", 1, 1, 0},
        };
        std::string Wrong;
        for (const auto& Told : Notifications) {
            const HWND Button = WindowOfPeer(*Buttons[Told.Button]);
            const int Before = Clicks[Told.Button];
            SendMessageW(WindowOfPeer(*Forms[Told.Form]), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(Button), BN_CLICKED),
                         reinterpret_cast<LPARAM>(Button));
            if (Clicks[Told.Button] - Before != Told.Clicked)
                Wrong += Text("%s: %d clicks; ", Told.Told, Clicks[Told.Button] - Before);
        }
        return Wrong;
    });

    // A control's window is made in its parent once it has one, with what
    // it was told before; one needed sooner is made in the parking window
    // and moved over.
    Case("a control told its caption, place and focus before its parent keeps them in the parent", [] {
        const std::unique_ptr<TApplicationPeer> Peer = Backend::NewApplicationPeer();
        int Arguments = 0;
        Peer->Initialize(Arguments, nullptr);
        const std::unique_ptr<TFormPeer> Form = Backend::NewFormPeer();
        TFont Font;
        Font.Name = "Tahoma";
        Font.Height = -11;
        Form->SetAppearance(TColor::clBtnFace, Font);
        const HWND FormWindow = WindowOfPeer(*Form);
        std::string Wrong;
        for (const bool NeededBefore : {false, true}) {
            const std::unique_ptr<TButtonPeer> Button = Backend::NewButtonPeer();
            Button->SetFocusable(true);
            Button->SetCaption("sleep 1000");
            Button->SetBounds({6, 9, 124, 25});
            if (NeededBefore)
                Button->FittingSize();
            Button->SetParent(Form.get());
            const HWND Made = WindowOfPeer(*Button);
            wchar_t Caption[32] = {};
            GetWindowTextW(Made, Caption, 32);
            RECT Place{};
            GetWindowRect(Made, &Place);
            MapWindowPoints(nullptr, FormWindow, reinterpret_cast<POINT*>(&Place), 2);
            const char* Kind = NeededBefore ? "measured before its parent" : "made in its parent";
            if (GetParent(Made) != FormWindow)
                Wrong += Text("%s: not in the form; ", Kind);
            if (std::wstring(Caption) != L"sleep 1000")
                Wrong += Text("%s: its caption is lost; ", Kind);
            if (Place.left != 6 || Place.top != 9 || Place.right - Place.left != 124 || Place.bottom - Place.top != 25)
                Wrong += Text("%s: at %ld,%ld %ldx%ld; ", Kind, Place.left, Place.top, Place.right - Place.left,
                              Place.bottom - Place.top);
            if (!(GetWindowLongPtrW(Made, GWL_STYLE) & WS_TABSTOP))
                Wrong += Text("%s: not a tab stop; ", Kind);
            if (FontOfWindow(Made) != FontOfWindow(FormWindow))
                Wrong += Text("%s: not in the form's font; ", Kind);
        }
        return Wrong;
    });

    return Finish();
}
