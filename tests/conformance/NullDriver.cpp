// The conformance table's driver for the recording backend: it reads what
// the class files told the peers, and fires input through the peers'
// guarded events as a window system would.

#include "Driver.h"

#include "vcl/CodePage.h"
#include "vcl/null/NullPeer.h"

#include <cstdlib>
#include <utility>

namespace {

std::string ColourName(TColor Colour) { return Colour == TColor::clBtnFace ? "clBtnFace" : "clWindowText"; }

// Holds no state of its own: answers come from the Record of a control's peer, and input goes in
// through the backend's Null functions.
class TNullDriver final : public TDriver {
public:
    TBackend Backend() const override { return TBackend::Recording; }

    void UseScreen(const TScreen& Screen) override
    {
        // A zero count or density keeps the backend's own value; of the monitors, just the primary
        // is used.
        if (Screen.MonitorCount)
            NullScreen().Area = Screen.Monitors[0];
        if (Screen.Density)
            NullScreen().Density = Screen.Density;
    }

    void Run(TForm&, const std::function<void()>& Steps) override
    {
        // Posted before the loop is entered, so that Steps run inside it. Capturing by reference
        // relies on Run staying in that loop until they have run.
        NullPost([&] {
            Steps();
            // Steps may have ended the run themselves; otherwise the main form is asked to close,
            // so that the loop can end.
            if (!Application->Terminated() && Application->MainForm())
                NullRequestClose(*Application->MainForm());
        });
        Application->Run();
    }

    TPeerRect PrimaryArea() override { return NullScreen().Area; }
    TPeerRect Place(TControl& Control) override { return NullPeerOf(Control).Record.Bounds; }
    std::string Caption(TControl& Control) override { return UTF8Encode(NullPeerOf(Control).Record.Caption); }
    bool Shown(TForm& Form) override { return NullPeerOf(Form).Record.Visible; }

    TSeenAppearance Appearance(TControl& Control) override
    {
        const TNullRecord& Record = NullPeerOf(Control).Record;
        // Without a recorded appearance, the font and colours below would not be what the control
        // was told.
        if (!Record.HasAppearance)
            return {"none", 0, false, "other", "other"};
        // The sign of a font height is dropped: -12 and 12 both answer 12 pixels.
        return {Record.Font.Name.c_str(), std::abs(Record.Font.Height), Record.Font.Bold,
                ColourName(Record.Font.Color), ColourName(Record.Color)};
    }

    // The recording backend's measure, as vcl/Backends.md gives it.
    TPeerSize TextSize(TControl& Control) override
    {
        const TNullRecord& Record = NullPeerOf(Control).Record;
        const int Height = std::abs(Record.Font.Height);
        int Width = 0;
        // Units from 0x1100 up, Hangul among them, count double. At height 12 a narrow unit takes
        // (12 + 1) / 3 = 4 and a wide one 8, and the line is 12 + 12 / 5 = 14 high.
        for (const char16_t Unit : UTF16Encode(Record.Caption))
            Width += (Unit >= 0x1100 ? 2 : 1) * ((Height + 1) / 3);
        return {Width, Height + Height / 5};
    }

    void Activate(TForm& Form) override { NullActivate(Form, true); }

    void ActivateAnother() override
    {
        // No other form is marked active; clearing the flag is enough for Focused to answer
        // nullptr.
        if (TNullPeer* Active = NullActiveForm())
            Active->Record.Active = false;
    }

    TControl* Focused(TForm& Form) override
    {
        const TNullRecord& Record = NullPeerOf(Form).Record;
        if (!Record.Active)
            return nullptr;
        // The record names a peer, so the control is found by comparing peer addresses.
        for (TControl* Control : ControlsOf(Form))
            if (&NullPeerOf(*Control) == Record.Focused)
                return Control;
        return nullptr;
    }

    void Press(TKey Key, int Repeats) override
    {
        // Enter and KeypadEnter both arrive as the same key here.
        const TNullKey Pressed = Key == TKey::Space ? TNullKey::Space
                                 : Key == TKey::Tab ? TNullKey::Tab
                                                    : TNullKey::Enter;
        NullPress(Pressed);
        // Repeats come on top of the first press: 3 makes four calls, the last three flagged as
        // repeats.
        for (int Repeat = 0; Repeat < Repeats; ++Repeat)
            NullPress(Pressed, true);
    }

    void Click(TControl& Button) override { NullClick(Button); }
    void RequestClose(TForm& Form) override { NullRequestClose(Form); }

    // Taking the list leaves it empty, so the next call answers just the boxes opened since.
    std::vector<std::string> TakeErrorBoxes() override { return std::exchange(NullErrorBoxes(), {}); }

    std::string ReaderDescription(TControl& Control) override
    {
        const TNullPeer* Target = &NullPeerOf(Control);
        TForm* Form = dynamic_cast<TForm*>(Control.Parent());
        if (!Form)
            return {};
        // The link is stored on the describing control, so its siblings are searched for the first
        // that speaks for this one.
        for (TControl* Other : ControlsOf(*Form))
            if (NullPeerOf(*Other).Record.SpeaksFor == Target)
                return UTF8Encode(NullPeerOf(*Other).Record.Caption);
        return {};
    }
};

}  // namespace

TDriver& TheDriver()
{
    static TNullDriver Driver;
    return Driver;
}
