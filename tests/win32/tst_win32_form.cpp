// The Win32 backend in the test's own process, where the probe from
// outside cannot reach: a form whose tab order is not the order its
// controls were made in, and the resources the form layer finds.

#include "tests/support/PlainTest.h"

#include "vcl/Forms.h"
#include "vcl/Published.h"
#include "vcl/Resources.h"
#include "vcl/StdCtrls.h"

#include <windows.h>
// <windows.h> makes FindResource a macro for its own.
#undef FindResource

namespace {

class TTabForm : public TForm {
public:
    using TForm::TForm;
    TLabel* Label1 = nullptr;
    TButton* First = nullptr;
    TButton* Second = nullptr;
    TButton* Third = nullptr;
    static const TPublishedTable Published;
};

const TPublishedTable TTabForm::Published{
    "TTabForm",
    {
        PublishedField("Label1", &TTabForm::Label1),
        PublishedField("First", &TTabForm::First),
        PublishedField("Second", &TTabForm::Second),
        PublishedField("Third", &TTabForm::Third),
    },
    {},
};

std::string CaptionOf(HWND Window)
{
    char Text[64] = "";
    GetWindowTextA(Window, Text, sizeof Text);
    return Text;
}

}  // namespace

int main(int argc, char** argv)
{
    TApplication Instance(argc, argv);
    Application->Initialize();
    const auto Form = NewForm<TTabForm>();
    Form->Show();
    const HWND Window = FindWindowA(nullptr, "Tabs");

    Case("the first control in tab order has the focus, and Tab goes on in tab order", [&]() -> std::string {
        HWND Focused = GetFocus();
        std::string Seen = CaptionOf(Focused);
        for (int Step = 0; Step < 3; ++Step) {
            Focused = GetNextDlgTabItem(Window, Focused, FALSE);
            Seen += " > " + CaptionOf(Focused);
        }
        const std::string Expected = "made second > made first > made third > made second";
        return Seen == Expected ? "" : "focus went " + Seen;
    });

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

    return Finish();
}
