// Rules of the class files that only the recording backend can show,
// since it keeps the order of every call they make: when text is
// measured, and when the focus is given. A plain program, on every system.

#include "unitAppMain.h"

#include "tests/support/PlainTest.h"

#include "vcl/FormReader.h"
#include "vcl/null/NullPeer.h"

#include <algorithm>
#include <memory>

namespace {

// Where in all the calls the first one of Entry is after From (the size
// of the log where there is none).
std::size_t Where(const std::string& Entry, std::size_t From = 0)
{
    const std::vector<std::string>& Calls = NullCalls();
    return static_cast<std::size_t>(std::find(Calls.begin() + static_cast<std::ptrdiff_t>(From), Calls.end(), Entry) -
                                    Calls.begin());
}

std::size_t Count(const std::string& Entry, std::size_t From = 0)
{
    const std::vector<std::string>& Calls = NullCalls();
    return static_cast<std::size_t>(std::count(Calls.begin() + static_cast<std::ptrdiff_t>(From), Calls.end(), Entry));
}

// A form of the test's own, read from a description the test writes.
class TBareForm : public TForm {
public:
    using TForm::TForm;
    static const TPublishedTable Published;
};

const TPublishedTable TBareForm::Published{"TBareForm", {}, {}};

}  // namespace

int main(int argc, char** argv)
{
    TApplication Instance(argc, argv);
    Application->Initialize();
    const std::unique_ptr<TForm1> Form = NewForm<TForm1>();
    const char* const Labels[] = {"Label1", "Label2", "Label3"};

    // Measuring text loads the window system's fonts, which its first
    // paint loads anyway, while the window is already on its way.
    Case("no label's text is measured before its window is handed to the window system", [&] {
        for (const char* Label : Labels)
            if (Count(std::string(Label) + ": FittingSize"))
                return std::string(Label) + " was measured while the form was made";
        return std::string();
    });

    // A backend readies the window's first show while the program works
    // in its OnCreate; it must know the form's last font by then.
    Case("the form's peer is told once that it was read, after its last font and its tab chain", [&] {
        const std::size_t Read = Where("Form1: Loaded");
        if (Read == NullCalls().size() || Count("Form1: Loaded") != 1)
            return Text("it was told %d times", int(Count("Form1: Loaded")));
        for (std::size_t Later = Read; Later < NullCalls().size(); ++Later)
            if (NullCalls()[Later].rfind("Form1: SetAppearance", 0) == 0 ||
                NullCalls()[Later].rfind("Form1: SetTabChain", 0) == 0)
                return "told before " + NullCalls()[Later];
        return std::string();
    });

    // Each placement is a call to the window system; while the form is
    // read nothing is shown, so only where each control ends up counts.
    Case("the form and each control read from the description are placed once", [&] {
        for (int Index = -1; Index < Form->ComponentCount(); ++Index) {
            auto* Control = Index < 0 ? Form.get() : dynamic_cast<TControl*>(Form->Components(Index));
            if (!Control)
                continue;
            const std::vector<std::string>& Calls = NullPeerOf(*Control).Calls;
            const auto Placements = std::count_if(Calls.begin(), Calls.end(), [](const std::string& Call) {
                return Call.rfind("SetBounds", 0) == 0;
            });
            if (Placements != 1)
                return Text("%s was placed %d times", Control->Name().c_str(), int(Placements));
        }
        return std::string();
    });

    Form->Show();
    const std::size_t Shown = Where("Form1: Show");

    Case("each label is measured once, after the window is handed over", [&] {
        if (Shown == NullCalls().size())
            return std::string("the window was not shown");
        for (const char* Label : Labels)
            if (Count(std::string(Label) + ": FittingSize", Shown) != 1)
                return Text("%s was measured %d times after the show", Label,
                            int(Count(std::string(Label) + ": FittingSize", Shown)));
        return std::string();
    });

    Case("the first control in tab order is given the focus once the window is shown", [&] {
        return Where("Button1: SetFocus", Shown) < NullCalls().size() ? std::string()
                                                                      : std::string("Button1 was not focused after it");
    });

    Case("a new caption measures its own label again, and no other", [&] {
        const std::size_t Before = NullCalls().size();
        Form->Label2->SetCaption(ResultText(0.25));
        if (Count("Label2: FittingSize", Before) != 1 || Count("Label1: FittingSize", Before) ||
            Count("Label3: FittingSize", Before))
            return std::string("the labels measured were not Label2 alone, once");
        return std::string();
    });
    // Read at three times its size, the window would not fit on the
    // screen: what was read before its size is read again at twice.
    Case("a form's place and font read before its size take the factor that fits", [] {
        const TNullScreen Was = NullScreen();
        NullScreen() = {{0, 0, 1280, 720}, 288};
        TBareForm Bare(nullptr);
        ReadComponent(Bare,
                      "object Bare: TBareForm\n  Font.Height = -11\n  Left = 10\n  Top = 20\n  Width = 430\n"
                      "  Height = 205\nend\n",
                      TBareForm::Published);
        NullScreen() = Was;
        const TPeerRect Told = NullPeerOf(Bare).Record.Bounds;
        const int Font = NullPeerOf(Bare).Record.Font.Height;
        if (Told.Left != 20 || Told.Top != 40 || Told.Width != 860 || Told.Height != 410 || Font != -22)
            return Text("at %d,%d %dx%d in a font of %d, expected 20,40 860x410 in -22", Told.Left, Told.Top,
                        Told.Width, Told.Height, Font);
        return std::string();
    });
    return Finish();
}
