// The recording backend: every peer, with no window system, in this one
// file. It keeps what it is told and gives input through the guarded
// events (NullPeer.h, for tests); the smallest whole backend, to copy for
// a port. It cannot fail to open and has no window system to lose.

#include "vcl/null/NullPeer.h"

#include "vcl/CodePage.h"
#include "vcl/Resources.h"

#include <algorithm>
#include <cstdlib>
#include <deque>
#include <initializer_list>
#include <map>
#include <string_view>
#include <utility>

namespace {

bool Ready = false;
std::deque<std::function<void()>> Posted;
// Looked at between inputs: the input that asks for it still runs to its end, and a Quit before
// Run makes that run return with nothing dispatched.
bool QuitAsked = false;
// Not owned. Show and NullActivate write Active across the whole list, which keeps at most one
// form active.
std::vector<TNullPeer*> Forms;

// One entry of a peer's calls, from its parts.
std::string Call(std::initializer_list<std::string_view> Parts)
{
    std::string Entry;
    for (const std::string_view Part : Parts)
        Entry.append(Part);
    return Entry;
}

std::string Described(const TPeerRect& Bounds)
{
    // The strings to_string makes live until this whole expression ends, so Call can copy from
    // views of them. Bounds of 8, 16, 75 and 25 give "8,16 75x25".
    return Call({std::to_string(Bounds.Left), ",", std::to_string(Bounds.Top), " ", std::to_string(Bounds.Width), "x",
                 std::to_string(Bounds.Height)});
}

// A control draws in its form's font and colours.
void InheritAppearance(TNullPeer& Peer)
{
    // Called from both sides, by SetParent for a control that comes late and by SetAppearance for
    // those already there. Until the form has an appearance, the control keeps the font it has.
    TNullPeer* Form = Peer.Form();
    if (!Form || Form == &Peer || !Form->Record.HasAppearance)
        return;
    Peer.Record.Font = Form->Record.Font;
    Peer.Record.Color = Form->Record.Color;
    Peer.Record.HasAppearance = true;
}

// What every peer does the same way.
template <class TPeerInterface>
class TNullControlPeer : public TPeerInterface, public TNullPeer {
public:
    explicit TNullControlPeer(TNullKind Kind) { Record.Kind = Kind; }

    // Kept by the peer, and in the order of all peers' calls.
    void Note(const std::string& Entry) const
    {
        // FittingSize is const yet has to be recorded, hence the cast.
        auto* Self = const_cast<TNullControlPeer*>(this);
        Self->Calls.push_back(Entry);
        NullCalls().push_back(Call({Record.Name.c_str(), ": ", Entry}));
    }

    void SetName(const AnsiString& Name) override
    {
        // Stored before the note, so the entry already bears the new name: "Label1: SetName
        // Label1".
        Record.Name = Name;
        Note(Call({"SetName ", Name.c_str()}));
    }
    void SetBounds(const TPeerRect& Bounds) override
    {
        Record.Bounds = Bounds;
        Note(Call({"SetBounds ", Described(Bounds)}));
    }
    void SetCaption(const AnsiString& Caption) override
    {
        Record.Caption = Caption;
        Note(Call({"SetCaption ", Caption.c_str()}));
    }
    void SetParent(TControlPeer* Parent) override
    {
        // A cross cast: the interface and TNullPeer are separate bases of the same object.
        Record.Parent = Parent ? dynamic_cast<TNullPeer*>(Parent) : nullptr;
        Note(Call({"SetParent ", Record.Parent ? Record.Parent->Record.Name.c_str() : "none"}));
        // Must follow the new Parent, through which Form() climbs. A control taken off its form
        // finds none and keeps its last font.
        InheritAppearance(*this);
    }
    void SetFocusable(bool Focusable) override
    {
        Record.Focusable = Focusable;
        Note(Focusable ? "SetFocusable yes" : "SetFocusable no");
    }
    void SetFocus() override
    {
        Note("SetFocus");
        // Given now where the form is active, else when it next is.
        if (TNullPeer* Form = this->Form(); Form && Form != this)
            Form->Record.Focused = this;
    }
    // The recording backend's own measure of text: each character a third
    // of the font's height wide (a CJK one twice that), each line a fifth
    // taller than the font, so that "..." in an 11-pixel font is 12 x 13.
    TPeerSize FittingSize() const override
    {
        ++const_cast<TNullControlPeer*>(this)->Measured;
        Note("FittingSize");
        // The sign of the height is dropped, and 0 counts as 1. Adding 1 before dividing by 3
        // rounds to the nearest: 11 gives 4, 10 gives 3.
        const int Height = std::max(1, std::abs(Record.Font.Height));
        const int Narrow = (Height + 1) / 3;
        int Width = 0;
        for (const char16_t Unit : UTF16Encode(Record.Caption))
            Width += Unit >= 0x1100 ? 2 * Narrow : Narrow;
        return {Width, Height + Height / 5};
    }
};

class TNullLabelPeer final : public TNullControlPeer<TLabelPeer> {
public:
    TNullLabelPeer() : TNullControlPeer(TNullKind::Label) {}
    void SetFocusControl(TControlPeer* Control) override
    {
        Record.SpeaksFor = Control ? dynamic_cast<TNullPeer*>(Control) : nullptr;
        Note(Call({"SetFocusControl ", Record.SpeaksFor ? Record.SpeaksFor->Record.Name.c_str() : "none"}));
    }
};

class TNullButtonPeer final : public TNullControlPeer<TButtonPeer> {
public:
    TNullButtonPeer() : TNullControlPeer(TNullKind::Button) {}
};

class TNullFormPeer final : public TNullControlPeer<TFormPeer> {
public:
    TNullFormPeer() : TNullControlPeer(TNullKind::Form) { Forms.push_back(this); }
    // The constructor entered it, so find succeeds; erasing end() would be undefined.
    ~TNullFormPeer() override { Forms.erase(std::find(Forms.begin(), Forms.end(), this)); }

    void SetAppearance(TColor Color, const TFont& Font) override
    {
        Record.Color = Color;
        Record.Font = Font;
        Record.HasAppearance = true;
        Note(Call({"SetAppearance ", Font.Name.c_str(), " ", std::to_string(Font.Height)}));
        // Controls made before it draw in it too.
        for (TNullPeer* Peer : Children())
            InheritAppearance(*Peer);
    }
    void SetTabChain(const std::vector<TControlPeer*>& Chain) override
    {
        Record.TabChain.clear();
        std::string Entry = "SetTabChain";
        for (TControlPeer* Control : Chain) {
            Record.TabChain.push_back(dynamic_cast<TNullPeer*>(Control));
            Entry.append(" ").append(Record.TabChain.back()->Record.Name.c_str());
        }
        Note(Entry);
    }
    void Loaded() override { Note("Loaded"); }
    void Show() override
    {
        Note("Show");
        Record.Visible = true;
        // Shown, a window becomes the active one.
        for (TNullPeer* Other : Forms)
            Other->Record.Active = Other == this;
    }
    void Close() override
    {
        Note("Close");
        Closed();
    }
    bool Visible() const override { return Record.Visible; }
    TPeerRect PrimaryMonitorArea() const override { return NullScreen().Area; }
    int PrimaryMonitorDensity() const override { return NullScreen().Density; }

    // Closed by Close or by the window system: hidden, then told.
    void Closed()
    {
        // Cleared before OnClosed, so the handler finds the form hidden and inactive. No other
        // form is activated in its place.
        Record.Visible = false;
        Record.Active = false;
        OnClosed();
    }

private:
    std::vector<TNullPeer*> Children();
};

// Every peer, to find a form's children.
std::vector<TNullPeer*>& AllPeers()
{
    static std::vector<TNullPeer*> Peers;
    return Peers;
}

std::vector<TNullPeer*> TNullFormPeer::Children()
{
    std::vector<TNullPeer*> Found;
    // Form() climbs through all parents, so controls nested in other controls are found too.
    for (TNullPeer* Peer : AllPeers())
        if (Peer != this && Peer->Form() == this)
            Found.push_back(Peer);
    return Found;
}

template <class TPeer>
std::unique_ptr<TPeer> Made(std::unique_ptr<TPeer> Peer)
{
    AllPeers().push_back(dynamic_cast<TNullPeer*>(Peer.get()));
    return Peer;
}

class TNullApplicationPeer final : public TApplicationPeer {
public:
    void Initialize(int&, char**) override { Ready = true; }
    bool Initialized() const override { return Ready; }
    void Run() override
    {
        while (!QuitAsked) {
            if (Posted.empty())
                throw Exception("The run has nothing left to dispatch and would never end");
            // Taken off the queue before it runs: an input that throws is not run again, and one
            // that posts more adds it behind those waiting. With A and B queued, a C posted by A
            // runs after B.
            const std::function<void()> Input = std::move(Posted.front());
            Posted.pop_front();
            Input();
        }
        // Lets a later Run start; inputs still queued wait for it.
        QuitAsked = false;
    }
    void Quit() override { QuitAsked = true; }
    void ShowError(const AnsiString& Text) override { NullErrorBoxes().push_back(Text.c_str()); }
    ~TNullApplicationPeer() override
    {
        Ready = false;
        Posted.clear();
    }
};

std::map<std::string, std::string>& Resources()
{
    static std::map<std::string, std::string> Table;
    return Table;
}

TNullFormPeer* FormPeerOf(TControl& Form) { return &dynamic_cast<TNullFormPeer&>(Form.Peer()); }

}  // namespace

TNullPeer::~TNullPeer()
{
    auto& Peers = AllPeers();
    // This peer leaves the list first, so the loop visits only the others.
    Peers.erase(std::remove(Peers.begin(), Peers.end(), this), Peers.end());
    // A window's records of it go with it.
    for (TNullPeer* Peer : Peers) {
        if (Peer->Record.Parent == this)
            Peer->Record.Parent = nullptr;
        if (Peer->Record.SpeaksFor == this)
            Peer->Record.SpeaksFor = nullptr;
        if (Peer->Record.Focused == this)
            Peer->Record.Focused = nullptr;
        std::erase(Peer->Record.TabChain, this);
    }
}

TNullPeer* TNullPeer::Form()
{
    // A control whose chain of parents ends without a form yields nullptr.
    TNullPeer* Peer = this;
    while (Peer->Record.Kind != TNullKind::Form && Peer->Record.Parent)
        Peer = Peer->Record.Parent;
    return Peer->Record.Kind == TNullKind::Form ? Peer : nullptr;
}

std::vector<std::string>& NullCalls()
{
    static std::vector<std::string> Calls;
    return Calls;
}

TNullScreen& NullScreen()
{
    static TNullScreen Screen;
    return Screen;
}

TNullPeer& NullPeerOf(TControl& Control) { return dynamic_cast<TNullPeer&>(Control.Peer()); }

TNullPeer* NullActiveForm()
{
    for (TNullPeer* Form : Forms)
        if (Form->Record.Active)
            return Form;
    return nullptr;
}

// Fires directly: it needs no active form and leaves the focus where it was.
void NullClick(TControl& Button) { dynamic_cast<TButtonPeer&>(Button.Peer()).OnClick(); }

void NullPress(TNullKey Key, bool Repeated)
{
    TNullPeer* Form = NullActiveForm();
    TNullPeer* Focused = Form ? Form->Record.Focused : nullptr;
    if (!Focused)
        return;
    const std::vector<TNullPeer*>& Chain = Form->Record.TabChain;
    const auto At = std::find(Chain.begin(), Chain.end(), Focused);
    if ((Key == TNullKey::Tab || Key == TNullKey::ShiftTab) && At != Chain.end()) {
        const std::ptrdiff_t Count = static_cast<std::ptrdiff_t>(Chain.size());
        // A step back is taken as Count - 1 forward, which keeps the remainder from going
        // negative. In a chain of three, Shift+Tab from 0 gives (0 + 2) % 3 = 2, and Tab from 2
        // gives 0.
        const std::ptrdiff_t Step = Key == TNullKey::Tab ? 1 : Count - 1;
        Form->Record.Focused = Chain[static_cast<std::size_t>((At - Chain.begin() + Step) % Count)];
        return;
    }
    if ((Key == TNullKey::Enter || Key == TNullKey::Space) && !Repeated)
        if (auto* Button = dynamic_cast<TButtonPeer*>(Focused))
            Button->OnClick();
}

void NullActivate(TControl& Form, bool Active)
{
    TNullFormPeer* Peer = FormPeerOf(Form);
    if (!Active) {
        // Focused is kept, so the same control has the focus when the form is active again.
        Peer->Record.Active = false;
        return;
    }
    for (TNullPeer* Other : Forms)
        Other->Record.Active = Other == Peer;
}

// Skips Close, so no "Close" entry is noted: the calls show who closed the form.
void NullRequestClose(TControl& Form) { FormPeerOf(Form)->Closed(); }

void NullPost(std::function<void()> Input) { Posted.push_back(std::move(Input)); }

std::vector<std::string>& NullErrorBoxes()
{
    static std::vector<std::string> Boxes;
    return Boxes;
}

TNullResource::TNullResource(const char* Name, const char* Bytes, std::size_t Size)
{
    // Copied by size, so zero bytes inside are kept; a second resource of the same name replaces
    // the first.
    Resources()[Name] = std::string(Bytes, Size);
}

bool FindResource(const AnsiString& Name, AnsiString& Contents)
{
    const auto Found = Resources().find(Name.c_str());
    if (Found == Resources().end())
        return false;
    Contents = AnsiString(Found->second.data(), Found->second.size());
    return true;
}

std::unique_ptr<TFormPeer> Backend::NewFormPeer() { return Made<TFormPeer>(std::make_unique<TNullFormPeer>()); }

std::unique_ptr<TLabelPeer> Backend::NewLabelPeer() { return Made<TLabelPeer>(std::make_unique<TNullLabelPeer>()); }

std::unique_ptr<TButtonPeer> Backend::NewButtonPeer() { return Made<TButtonPeer>(std::make_unique<TNullButtonPeer>()); }

// Not passed through Made: it is no TNullPeer, and the cast there would put a null pointer in
// AllPeers.
std::unique_ptr<TApplicationPeer> Backend::NewApplicationPeer() { return std::make_unique<TNullApplicationPeer>(); }
