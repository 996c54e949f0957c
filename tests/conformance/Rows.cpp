// The conformance table: the form layer's behaviour, one row each, the
// same rows for every backend. Each row runs in a process of its own, on
// the screen it needs, through the driver of the backend this program is
// built on (the recording backend, Qt, Win32); where a backend cannot show
// a row, the row says so and why.
//
//   tst_conformance_...            every row
//   tst_conformance_... --row=N    row N alone, in this process

#include "Driver.h"
#include "unitAppMain.h"

#include "tests/support/PlainTest.h"

#include "vcl/CodePage.h"
#include "vcl/Placement.h"
#include "vcl/StdCtrls.h"

#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>
#include <utility>

namespace {

// A form whose tab order is not the order its controls were made in, in a
// font and colours of its own; each click is logged, then does what the
// row asks.
class TRowForm : public TForm {
public:
    using TForm::TForm;
    // The rows use these pointers as soon as MainForm returns, so creating the form has to fill
    // them, through the names in Published.
    TLabel* Label1 = nullptr;
    TButton* First = nullptr;
    TButton* Second = nullptr;
    TButton* Third = nullptr;
    void FirstClick(TObject*) { Clicked("First", 0); }
    void SecondClick(TObject*) { Clicked("Second", 1); }
    void ThirdClick(TObject*) { Clicked("Third", 2); }

    // Names in the order the clicks arrived. Rows may clear it between steps.
    std::vector<std::string> Clicks;
    // Indexed as the handlers pass it: 0 for First, 1 for Second, 2 for Third. An empty entry
    // means the click is only logged.
    std::function<void()> Actions[3];

    static const TPublishedTable Published;

private:
    void Clicked(const char* Name, int Index)
    {
        // Logged before the action runs, so a click whose action throws still counts. The row on
        // exceptions relies on that for its total.
        Clicks.push_back(Name);
        if (Actions[Index])
            Actions[Index]();
    }
};

// Each string is paired with the address of the member it publishes, so renaming a member means
// changing its entry too.
const TPublishedTable TRowForm::Published{
    "TRowForm",
    {
        PublishedField("Label1", &TRowForm::Label1),
        PublishedField("First", &TRowForm::First),
        PublishedField("Second", &TRowForm::Second),
        PublishedField("Third", &TRowForm::Third),
    },
    {
        PublishedMethod("FirstClick", &TRowForm::FirstClick),
        PublishedMethod("SecondClick", &TRowForm::SecondClick),
        PublishedMethod("ThirdClick", &TRowForm::ThirdClick),
    },
};

// The main form of the row's application.
template <class TFormClass>
TFormClass& MainForm()
{
    // CreateForm takes its class from the pointer's type and sets the pointer. The form has to be
    // the first one created to become the application's main form, which CloseEndsTheRun checks.
    TFormClass* Form = nullptr;
    Application->CreateForm(Form);
    return *Form;
}

// What is wrong, gathered.
class TChecks {
public:
    // A failed check does not stop the row. Its text is added after "; ", so one run reports all
    // that was found wrong. What is built by the caller even when the check passes, so its
    // expressions are evaluated either way.
    void operator()(bool Passed, const std::string& What)
    {
        if (!Passed)
            Faults += (Faults.empty() ? "" : "; ") + What;
    }
    // Empty means the row passed, and RunRow turns that into status 0.
    const std::string& Result() const { return Faults; }

private:
    std::string Faults;
};

std::string Shown(const TPeerRect& Place)
{
    // For example {2665, 437, 430, 205} reads "2665,437 430x205".
    return Text("%d,%d %dx%d", Place.Left, Place.Top, Place.Width, Place.Height);
}

bool Same(const TPeerRect& A, const TPeerRect& B)
{
    return A.Left == B.Left && A.Top == B.Top && A.Width == B.Width && A.Height == B.Height;
}

// The drivers give captions as UTF-8, so text held in an AnsiString is converted before the two
// are compared.
std::string Utf8(const AnsiString& Text) { return UTF8Encode(Text); }

// A size fitted to a text: at least the text's as the window system
// measures it, and no more than a third of the font's height beyond (the
// backend's own fitting may add a pixel or so, never a character).
bool Fits(const TPeerRect& Place, const TPeerSize& Text, int FontPixels)
{
    // Whole-number division: fonts of 11, 15 and 22 pixels allow 3, 5 and 7. At 15 pixels a text
    // of 40 x 18 may have a label from 40 x 18 up to 45 x 23.
    const int Slack = FontPixels / 3;
    return Place.Width >= Text.Width && Place.Width <= Text.Width + Slack && Place.Height >= Text.Height &&
           Place.Height <= Text.Height + Slack;
}

// No items give "[]" and one empty item gives "['']", so a fault can tell no error box from a box
// without text.
std::string Joined(const std::vector<std::string>& Items)
{
    std::string Text;
    for (const std::string& Item : Items)
        Text += (Text.empty() ? "" : ", ") + ("'" + Item + "'");
    return "[" + Text + "]";
}

// Name must be that of a control on the form, since the result is dereferenced at once.
TControl& Named(TForm& Form, const char* Name) { return *dynamic_cast<TControl*>(Form.FindComponent(Name)); }

// The program's window as its description gives it, at Scale.
std::string DescribedWindow(TDriver& D, int Scale)
{
    // Places are in 96-dpi pixels, relative to the form, and are multiplied by Scale when checked.
    // The labels' width and height of 0 are placeholders that are not compared.
    struct TDescribed {
        const char* Name;
        TPeerRect Place;
        const char* Caption;
    };
    // A label is fitted to its caption in the font it is drawn with as
    // its window is first shown: its size is checked as a fitted one.
    const TDescribed Controls[] = {
        {"Label1", {144, 15, 0, 0}, "..."},
        {"Label2", {144, 48, 0, 0}, "..."},
        {"Label3", {144, 81, 0, 0}, "..."},
        {"Button1", {6, 9, 124, 25}, "sleep 1000"},
        {"Button2", {6, 42, 124, 25}, "for lool 10000000"},
        {"Button3", {6, 75, 124, 25}, "while loop 10000000"},
        {"Button4", {318, 135, 75, 25}, "Close"},
    };
    TChecks C;
    TForm1& Form = MainForm<TForm1>();
    // The steps capture C and Form by reference. That holds because Run returns only when the
    // application's loop is over, and only then is the result read.
    D.Run(Form, [&] {
        C(D.Caption(Form) == "Form1", "the title is '" + D.Caption(Form) + "'");
        const TPeerRect Outer = D.Place(Form);
        // The outer size, frame included: 430 x 205 at 1x and 860 x 410 at 2x.
        C(Outer.Width == 430 * Scale && Outer.Height == 205 * Scale, "the window is " + Shown(Outer));
        // The form's own properties have to agree with what the window system reports, not just
        // with the description.
        C(Form.Width() == Outer.Width && Form.Height() == Outer.Height, "the form's own size is not the window's");
        for (const TDescribed& Described : Controls) {
            TControl& Control = Named(Form, Described.Name);
            // At a Scale of 2, Button4 is wanted at 636,270 with a size of 150x50.
            const TPeerRect Want{Described.Place.Left * Scale, Described.Place.Top * Scale,
                                 Described.Place.Width * Scale, Described.Place.Height * Scale};
            const TPeerRect Place = D.Place(Control);
            // For a label the left and top must match exactly, while the size depends on the fonts
            // at hand and is only checked to fit its text.
            if (dynamic_cast<TLabel*>(&Control))
                C(Place.Left == Want.Left && Place.Top == Want.Top && Fits(Place, D.TextSize(Control), 11 * Scale),
                  std::string(Described.Name) + " is at " + Shown(Place) + ", not fitted to its text at " +
                      Text("%d,%d", Want.Left, Want.Top));
            else
                C(Same(Place, Want), std::string(Described.Name) + " is at " + Shown(Place) + ", not " + Shown(Want));
            C(D.Caption(Control) == Described.Caption,
              std::string(Described.Name) + " reads '" + D.Caption(Control) + "'");
            const int Pixels = D.Appearance(Control).FontPixels;
            // Checked on labels and buttons alike: 11 pixels at 1x and 22 at 2x.
            C(Pixels == 11 * Scale, std::string(Described.Name) + Text("'s font is %d pixels", Pixels));
        }
    });
    return C.Result();
}

// The program's window opens at Expected, or where the shared rule puts it
// on the work area the backend reports.
std::string PlacedWindow(TDriver& D, bool OnReportedArea, TPeerRect Expected)
{
    TChecks C;
    TForm1& Form = MainForm<TForm1>();
    D.Run(Form, [&] {
        // The area is asked for here, inside the run, because the driver needs a running
        // application to answer. The value passed in is then replaced; the row that uses this
        // passes {}.
        if (OnReportedArea)
            Expected = CentredOn(D.PrimaryArea(), 430, 205);
        const TPeerRect Outer = D.Place(Form);
        C(Same(Outer, Expected), "the window is at " + Shown(Outer) + ", not " + Shown(Expected) +
                                     " (the work area: " + Shown(D.PrimaryArea()) + ")");
    });
    return C.Result();
}

std::string AppearanceOnEveryControl(TDriver& D)
{
    TChecks C;
    TRowForm& Form = MainForm<TRowForm>();
    D.Run(Form, [&] {
        std::vector<TControl*> Drawn = ControlsOf(Form);
        // The form is not in the list ControlsOf returns, so it is put first to have its own font
        // and background checked as well.
        Drawn.insert(Drawn.begin(), &Form);
        // The face is the window system's for the name given: where it has
        // none of that name, a stand-in, the same on every control.
        const std::string Face = D.Appearance(Form).FontName;
        // "none" is what the Win32 driver answers when a window's font cannot be read.
        C(!Face.empty() && Face != "none", "the window has no font");
        for (TControl* Control : Drawn) {
            const TSeenAppearance Seen = D.Appearance(*Control);
            const std::string Name = Control->Name().c_str();
            // The font has to match in all three respects, face, size and weight. One that falls
            // back to another font on a single control shows up by that control's name.
            C(Seen.FontName == Face && Seen.FontPixels == 15 && Seen.Bold,
              Name + Text(" draws in %s, %d pixels%s", Seen.FontName.c_str(), Seen.FontPixels,
                          Seen.Bold ? ", bold" : ""));
            // Buttons draw their faces in the system's colours.
            if (dynamic_cast<TButton*>(Control))
                continue;
            // The form swaps the usual colours, with the text colour behind and the button colour
            // for the text. A control left with default colours therefore fails.
            C(Seen.Background == "clWindowText", Name + " is drawn on " + Seen.Background);
            // The form is left out because the Win32 driver reads a text colour for child controls
            // only, and answers "other" for a window.
            if (Control != &Form)
                C(Seen.TextColour == "clBtnFace", Name + "'s text is " + Seen.TextColour);
        }
    });
    return C.Result();
}

std::string FocusName(TDriver& D, TForm& Form)
{
    const TControl* Focused = D.Focused(Form);
    // "nothing" stands both for an inactive form and for a focus that is on none of its controls.
    return Focused ? Focused->Name().c_str() : "nothing";
}

std::string TabOrderAndFirstFocus(TDriver& D)
{
    TChecks C;
    TRowForm& Form = MainForm<TRowForm>();
    D.Run(Form, [&] {
        D.Activate(Form);
        std::string Visited = FocusName(D, Form);
        // Three Tabs give four names with the starting one. The last must be Second again, which
        // shows the order wrapping round.
        for (int Step = 0; Step < 3; ++Step) {
            D.Press(TKey::Tab);
            Visited += " > " + FocusName(D, Form);
        }
        C(Visited == "Second > First > Third > Second", "the focus went " + Visited);
    });
    return C.Result();
}

std::string FocusBackWhenActiveAgain(TDriver& D)
{
    TChecks C;
    TRowForm& Form = MainForm<TRowForm>();
    D.Run(Form, [&] {
        D.Activate(Form);
        // The focus is moved off Second, the first in tab order. Otherwise a form that simply
        // started over when activated would pass.
        D.Press(TKey::Tab);
        C(FocusName(D, Form) == "First", "Tab took the focus to " + FocusName(D, Form));
        D.ActivateAnother();
        // Checked while the other window is active, so that the later check shows the focus
        // returning and not one that never left.
        C(D.Focused(Form) == nullptr, "the form kept the focus while another window was active");
        D.Activate(Form);
        C(FocusName(D, Form) == "First", "active again, the focus is on " + FocusName(D, Form));
        D.Press(TKey::Enter);
        // The button must also take the key: a focus that is only reported would leave the log
        // empty.
        C(Form.Clicks == std::vector<std::string>{"First"}, "Enter then pressed " + Joined(Form.Clicks));
    });
    return C.Result();
}

std::string KeysPressTheFocusedButton(TDriver& D)
{
    TChecks C;
    TRowForm& Form = MainForm<TRowForm>();
    D.Run(Form, [&] {
        D.Activate(Form);
        // Each press held for Repeats repeats.
        const auto Pressed = [&](TKey Key, int Presses, int Repeats, const std::vector<std::string>& Expected,
                                 const char* What) {
            // Each call starts with an empty log, so a stray click is charged to the key that
            // caused it.
            Form.Clicks.clear();
            for (int Press = 0; Press < Presses; ++Press)
                D.Press(Key, Repeats);
            C(Form.Clicks == Expected, std::string(What) + " pressed " + Joined(Form.Clicks));
        };
        Pressed(TKey::Enter, 1, 0, {"Second"}, "Enter");
        Pressed(TKey::KeypadEnter, 1, 0, {"Second"}, "the number pad's Enter");
        Pressed(TKey::Space, 1, 0, {"Second"}, "Space");
        // Twenty-two repeats must still give one click, because only the first press counts until
        // the key is let go.
        Pressed(TKey::Enter, 1, 22, {"Second"}, "Enter held down");
        Pressed(TKey::KeypadEnter, 1, 22, {"Second"}, "the number pad's Enter held down");
        Pressed(TKey::Space, 1, 22, {"Second"}, "Space held down");
        // The other side of that rule: separate presses are not to be mistaken for repeats.
        Pressed(TKey::Enter, 3, 0, {"Second", "Second", "Second"}, "Enter pressed three times");
        // Two presses with five repeats each make two clicks, so a release has to end the holding
        // of the first press.
        Pressed(TKey::Enter, 2, 5, {"Second", "Second"}, "Enter held down twice");
        D.Press(TKey::Tab);
        // Shows that the key follows the focus and is not tied to Second.
        Pressed(TKey::Enter, 1, 0, {"First"}, "Enter after Tab");
    });
    return C.Result();
}

std::string FittedCaption(TDriver& D)
{
    TChecks C;
    TRowForm& Form = MainForm<TRowForm>();
    D.Run(Form, [&] {
        // The rows may run on a thread other than the form's, as they do under Win32, so changes
        // to the form go through Do, which runs them where the form lives.
        D.Do([&] { Form.Label1->SetCaption(ResultText(1.0)); });
        const TPeerRect Place = D.Place(*Form.Label1);
        // This local hides the function of the same name, which is why the messages below call
        // ::Text.
        const TPeerSize Text = D.TextSize(*Form.Label1);
        C(D.Caption(*Form.Label1) == Utf8(ResultText(1.0)), "the label reads " + D.Caption(*Form.Label1));
        C(Place.Left == 8 && Place.Top == 8, "the label moved to " + Shown(Place));
        C(Fits(Place, Text, 15),
          "the label is " + Shown(Place) + ::Text(" for a text of %d x %d", Text.Width, Text.Height));
        // The control's own properties must follow the new size, or later layout would work from
        // the old one.
        C(Form.Label1->Width() == Place.Width && Form.Label1->Height() == Place.Height,
          ::Text("the label's own size is %d x %d", Form.Label1->Width(), Form.Label1->Height()));
    });
    return C.Result();
}

std::string HandlerExceptionShownAndTheLoopGoesOn(TDriver& D)
{
    TChecks C;
    TRowForm& Form = MainForm<TRowForm>();
    D.Run(Form, [&] {
        struct TThrown {
            std::function<void()> Throw;
            std::vector<std::string> Boxes;
        };
        // A message without a final full stop gains one, a thrown int opens a box with no text,
        // and EAbort opens none. {""} expects one empty box, while {} expects no box at all.
        const TThrown Cases[] = {
            {[] { throw Exception("Boom"); }, {"Boom."}},
            {[] { throw std::runtime_error("Disk full"); }, {"Disk full."}},
            {[] { throw 42; }, {""}},
            {[] { throw EAbort("quietly"); }, {}},
        };
        for (const TThrown& Case : Cases) {
            Form.Actions[0] = Case.Throw;
            D.Click(*Form.First);
            // Taken after every click, so a box left from one case cannot pass for the next one's.
            const std::vector<std::string> Boxes = D.TakeErrorBoxes();
            C(Boxes == Case.Boxes, "the boxes read " + Joined(Boxes) + ", not " + Joined(Case.Boxes));
        }
        // No Do is needed here, since the action runs in a click handler and so already on the
        // form's thread.
        Form.Actions[1] = [&] { Form.Label1->SetCaption("still here"); };
        D.Click(*Form.Second);
        C(D.Caption(*Form.Label1) == "still here", "after them a click did nothing: " + D.Caption(*Form.Label1));
        C(D.TakeErrorBoxes().empty(), "a box opened for a handler that did not fail");
        // Four clicks that threw and the one after them.
        C(Form.Clicks.size() == 5, Text("%d clicks reached the handlers", int(Form.Clicks.size())));
    });
    C(!Application->Terminated() || !D.Shown(Form), "the run ended with the window still open");
    return C.Result();
}

std::string LabelSpeaksForItsButton(TDriver& D)
{
    TChecks C;
    TRowForm& Form = MainForm<TRowForm>();
    D.Run(Form, [&] {
        // Only the label's caption is set. Which button the label speaks for comes from the form
        // itself.
        D.Do([&] { Form.Label1->SetCaption(ResultText(0.5)); });
        const std::string Heard = D.ReaderDescription(*Form.Second);
        C(Heard == Utf8(ResultText(0.5)), "with the button a reader hears '" + Heard + "'");
        // First has no such label, so this catches a description that is given to every button.
        const std::string Other = D.ReaderDescription(*Form.First);
        C(Other.empty(), "with a button no label speaks for a reader hears '" + Other + "'");
    });
    return C.Result();
}

std::string CloseEndsTheRun(TDriver& D, bool CloseBox)
{
    TChecks C;
    TForm1& Form = MainForm<TForm1>();
    // Noted inside the steps, because the driver closes the window itself once they are over. Read
    // after Run, the state would show an ended run in any case.
    bool Ended = false;
    D.Run(Form, [&] {
        if (CloseBox)
            D.RequestClose(Form);
        else
            D.Click(*Form.Button4);
        Ended = Application->Terminated();
    });
    C(Ended, "the run went on after the window closed");
    C(!D.Shown(Form), "the window is still shown");
    // Compared by address, so the main form must still be the very one created above after the
    // run.
    C(Application->MainForm() == &Form, "the main form is gone: the program would end with status 1");
    return C.Result();
}

struct TRow {
    const char* Name;
    // Left as {}, it asks for nothing special. Otherwise the order is the number of monitors, the
    // monitors and the density, where 0 means not given.
    TScreen Screen;
    // The backends that cannot show the row, and why.
    std::vector<std::pair<TBackend, const char*>> NotShown;
    // Returns the faults as text, empty when the row passes.
    std::function<std::string(TDriver&)> Body;
};

// This reason and the two after it are printed by main when it skips a row.
const char* const OneXScreen = "the tests' X server has one screen, and no window manager to give it a work area";
const char* const XDensity =
    "Qt reads 96 dpi on the tests' X server, and a density given through Qt's own variables is the user's "
    "scaling, which Qt applies itself";
const char* const OneWineMonitor =
    "Wine on the tests' virtual display shows one monitor, the whole display (a smaller one is only a work area)";

const TRow Rows[] = {
    {"the description's window at 1x", {}, {}, [](TDriver& D) { return DescribedWindow(D, 1); }},
    {"the description's window at 120 dpi keeps its 96-dpi pixels",
     {0, {}, 120},
     {{TBackend::QtX, XDensity}},
     [](TDriver& D) { return DescribedWindow(D, 1); }},
    {"the description's window at 192 dpi, twice as large",
     {0, {}, 192},
     {{TBackend::QtX, XDensity}},
     [](TDriver& D) { return DescribedWindow(D, 2); }},
    {"at 288 dpi on a screen too small for three times the window, twice as large",
     {1, {{0, 0, 1280, 720}}, 288},
     {{TBackend::QtX, XDensity}},
     [](TDriver& D) { return DescribedWindow(D, 2); }},
    {"centred on the work area the backend reports",
     {},
     {},
     [](TDriver& D) { return PlacedWindow(D, true, {}); }},
    {"centred on the primary monitor, not across two",
     {2, {{1920, 0, 1920, 1080}, {0, 0, 1920, 1080}}, 96},
     {{TBackend::QtX, OneXScreen}, {TBackend::Win32Wine, OneWineMonitor}},
     [](TDriver& D) { return PlacedWindow(D, false, {2665, 437, 430, 205}); }},
    {"on a screen smaller than the window, its title bar and left edge stay on it",
     {1, {{0, 0, 320, 200}}, 96},
     {{TBackend::QtX, OneXScreen}},
     [](TDriver& D) { return PlacedWindow(D, false, {0, 0, 430, 205}); }},
    {"the form's font on every control, its colours on the window and the labels",
     {},
     {},
     AppearanceOnEveryControl},
    {"the first in tab order has the focus, and Tab goes on in tab order", {}, {}, TabOrderAndFirstFocus},
    {"the focus comes back to its button when the window is active again", {}, {}, FocusBackWhenActiveAgain},
    {"Enter and Space press the focused button, once however long held", {}, {}, KeysPressTheFocusedButton},
    {"a label fits its new caption, its left and top kept", {}, {}, FittedCaption},
    {"what a handler raises is shown in the error box, and the loop goes on",
     {},
     {},
     HandlerExceptionShownAndTheLoopGoesOn},
    {"a screen reader hears a button with the label that speaks for it",
     {},
     {},
     LabelSpeaksForItsButton},
    {"the Close button ends the run", {}, {}, [](TDriver& D) { return CloseEndsTheRun(D, false); }},
    {"the window system's close request ends the run", {}, {}, [](TDriver& D) { return CloseEndsTheRun(D, true); }},
};

int RunRow(TDriver& D, const TRow& Row, int Argc, char** Argv)
{
    // Before the application object, since a backend may read its screen settings only while
    // starting.
    D.UseScreen(Row.Screen);
    TApplication RowApplication(Argc, Argv);
    RowApplication.Initialize();
    std::string Fault;
    try {
        Fault = Row.Body(D);
    } catch (Exception& E) {
        // Exception is caught by itself because its text is in Message. The second handler takes
        // whatever else derives from std::exception.
        Fault = std::string("raised ") + E.Message.c_str();
    } catch (const std::exception& E) {
        Fault = std::string("raised ") + E.what();
    }
    if (!Fault.empty())
        std::printf("  %s\n", Fault.c_str());
    // Written out before RowApplication is destroyed on return, so the faults are seen even if
    // that teardown fails.
    std::fflush(stdout);
    return Fault.empty() ? 0 : 1;
}

}  // namespace

// Without arguments the program starts itself again once for each row, and with --row=N it is that
// child. The child prints its faults and the parent judges by the exit status.
int main(int argc, char** argv)
{
    TDriver& D = TheDriver();
    const int Count = static_cast<int>(std::size(Rows));
    // The prefix is six characters long, so the number starts at argv[1] + 6.
    if (argc == 2 && std::strncmp(argv[1], "--row=", 6) == 0) {
        const int Index = std::atoi(argv[1] + 6);
        if (Index < 0 || Index >= Count) {
            std::fprintf(stderr, "%s: no row %s\n", argv[0], argv[1] + 6);
            // 2 marks a wrong command line, apart from the 1 of a failed row.
            return 2;
        }
        return RunRow(D, Rows[Index], argc, argv);
    }
    if (argc != 1) {
        std::fprintf(stderr, "usage: %s [--row=N]\n", argv[0]);
        return 2;
    }
    for (int Index = 0; Index < Count; ++Index) {
        const TRow& Row = Rows[Index];
        const char* Why = nullptr;
        // Decided in the parent, so no process is started for a row this backend cannot show.
        for (const auto& [Backend, Reason] : Row.NotShown)
            if (Backend == D.Backend())
                Why = Reason;
        if (Why) {
            std::printf("SKIP   %s: %s\n", Row.Name, Why);
            continue;
        }
        // Some settings must be in place before the child starts and be undone after it ends, so
        // these two calls bracket RunApart.
        D.BeforeProcess(Row.Screen);
        const int Status = RunApart(argv[0], Text("--row=%d", Index));
        D.AfterProcess();
        // Only the status comes back from the child. The details have already been printed by it.
        Case(Row.Name, [Status] { return Status == 0 ? std::string() : Text("ended with status %d", Status); });
    }
    return Finish();
}
