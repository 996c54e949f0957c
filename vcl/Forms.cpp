#include "vcl/Forms.h"

#include "vcl/FormReader.h"
#include "vcl/Peers.h"
#include "vcl/Placement.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <utility>

TApplication* Application = nullptr;

namespace {

// The value an identifier names, looked up in the names it may take.
template <class TValue, std::size_t Count>
TValue Named(const AnsiString& Word, const std::pair<const char*, TValue> (&Names)[Count])
{
    for (const auto& [Name, Value] : Names)
        if (Word == Name)
            return Value;
    InvalidPropertyValue();
}

const std::pair<const char*, TColor> ColorNames[] = {
    {"clBtnFace", TColor::clBtnFace},
    {"clWindowText", TColor::clWindowText},
};

const std::pair<const char*, TPosition> PositionNames[] = {
    {"poDesigned", TPosition::poDesigned},
    {"poDesktopCenter", TPosition::poDesktopCenter},
};

const std::pair<const char*, TFontCharset> CharsetNames[] = {
    {"ANSI_CHARSET", TFontCharset::ANSI_CHARSET},
    {"DEFAULT_CHARSET", TFontCharset::DEFAULT_CHARSET},
};

const std::pair<const char*, bool TFont::*> StyleNames[] = {
    {"fsBold", &TFont::Bold},
    {"fsItalic", &TFont::Italic},
    {"fsUnderline", &TFont::Underline},
    {"fsStrikeOut", &TFont::StrikeOut},
};

// The font's properties in a description, each read into a copy of the
// font, so that a value it cannot take changes nothing.
const std::pair<const char*, void (*)(TFont&, const TPropertyValue&, int Scale)> FontProperties[] = {
    {"Font.Name", [](TFont& Font, const TPropertyValue& Value, int) { Font.Name = Value.AsString(); }},
    {"Font.Height",
     [](TFont& Font, const TPropertyValue& Value, int Scale) {
         const int Height = Value.AsInteger();
         if (Height == 0)
             InvalidPropertyValue();
         Font.Height = ScaledLength(Height, Scale);
     }},
    {"Font.Color",
     [](TFont& Font, const TPropertyValue& Value, int) { Font.Color = Named(Value.AsIdentifier(), ColorNames); }},
    {"Font.Charset",
     [](TFont& Font, const TPropertyValue& Value, int) { Font.Charset = Named(Value.AsIdentifier(), CharsetNames); }},
    {"Font.Style",
     [](TFont& Font, const TPropertyValue& Value, int) {
         for (const auto& Style : StyleNames)
             Font.*Style.second = false;
         for (const AnsiString& Style : Value.AsSet())
             Font.*Named(Style, StyleNames) = true;
     }},
};

void HandleApplicationException(Exception& E)
{
    if (Application)
        Application->HandleException(&E);
}

bool ApplicationRunEnded() { return Application && Application->Terminated(); }

}  // namespace

// The application's peer is the one that knows whether the window system
// is open.
bool ApplicationInitialized() { return Application && Application->FPeer->Initialized(); }

TForm::TForm(TComponent* AOwner) : TControl(AOwner, NewFormPeer(), false)
{
    // Bounded at once as for a window of one pixel, so that no length read
    // before the form's own size can overflow at an absurd density.
    const TPeerRect Area = FormPeer().PrimaryMonitorArea();
    FScale = ScaleThatFits(::LayoutScale(FormPeer().PrimaryMonitorDensity()), 1, std::max(Area.Width, Area.Height));
    FormPeer().OnClosed = GuardedEvent([this] { WindowClosed(); });
}

TForm::~TForm()
{
    if (Application)
        Application->FormDestroyed(*this);
}

TFormPeer& TForm::FormPeer() { return static_cast<TFormPeer&>(Peer()); }

const TFormPeer& TForm::FormPeer() const { return static_cast<const TFormPeer&>(Peer()); }

void TForm::Show()
{
    const bool First = !FPlaced;
    if (First) {
        FPlaced = true;
        PlaceOnDesktop();
    }
    FormPeer().Show();
    // After the window has been handed to the window system, which puts
    // it up while the fonts load, and before its first paint.
    if (First)
        for (int Index = 0; Index < ComponentCount(); ++Index)
            if (auto* Control = dynamic_cast<TControl*>(Components(Index)))
                Control->FirstShown();
    const std::vector<TControl*> Chain = ControlsInTabOrder();
    if (!Chain.empty())
        Chain.front()->SetFocus();
}

void TForm::Close() { FormPeer().Close(); }

bool TForm::Visible() const { return FormPeer().Visible(); }

bool TForm::ReadProperty(const AnsiString& PropertyName, const TPropertyValue& Value)
{
    if (PropertyName == "Color") {
        FColor = Named(Value.AsIdentifier(), ColorNames);
        ApplyAppearance();
    } else if (PropertyName == "Width" || PropertyName == "Height") {
        const TPeerRect Area = FormPeer().PrimaryMonitorArea();
        FitScale(Value.AsInteger(), PropertyName == "Width" ? Area.Width : Area.Height);
        return TControl::ReadProperty(PropertyName, Value);
    } else if (PropertyName == "Position") {
        FPosition = Named(Value.AsIdentifier(), PositionNames);
    } else if (PropertyName == "Scaled") {
        // The platform rescales such a form by its designed PixelsPerInch;
        // this layer scales only by whole factors (LayoutScale).
        if (Value.AsBoolean())
            throw EReadError("Scaled forms are not supported");
    } else if (PropertyName == "OldCreateOrder") {
        // OnCreate always fires once the whole construction has finished.
        if (Value.AsBoolean())
            throw EReadError("OldCreateOrder is not supported");
    } else if (PropertyName == "PixelsPerInch" || PropertyName == "TextHeight") {
        // The density and the font's height the form was designed at: the
        // platform rescales a form by them, this layer by the screen's
        // density alone (LayoutScale), so they are checked and not kept.
        Value.AsInteger();
    } else if (ReadFontProperty(PropertyName, Value)) {
        // Applied at once, so that the controls read after it measure
        // their captions in it.
        ApplyAppearance();
    } else {
        return TControl::ReadProperty(PropertyName, Value);
    }
    return true;
}

bool TForm::ReadFontProperty(const AnsiString& PropertyName, const TPropertyValue& Value)
{
    for (const auto& [Name, Read] : FontProperties) {
        if (PropertyName == Name) {
            TFont Font = FFont;
            Read(Font, Value, FScale);
            FFont = Font;
            FFontHeightRead = FFontHeightRead || PropertyName == "Font.Height";
            return true;
        }
    }
    return false;
}

// The form's own properties come before its controls in a description,
// so only they can have been read at the larger factor.
void TForm::FitScale(int Length, int AreaLength)
{
    const int Fitting = ScaleThatFits(FScale, Length, AreaLength);
    if (Fitting == FScale)
        return;
    const auto Rescaled = [&](int Scaled) { return Scaled / FScale * Fitting; };
    if (FFontHeightRead)
        FFont.Height = Rescaled(FFont.Height);
    SetBounds(Rescaled(Left()), Rescaled(Top()), Rescaled(Width()), Rescaled(Height()));
    FScale = Fitting;
    ApplyAppearance();
}

TNotifyEvent* TForm::FindEvent(const AnsiString& EventName)
{
    return EventName == "OnCreate" ? &OnCreate : nullptr;
}

void TForm::Loaded()
{
    TControl::Loaded();
    std::vector<TControlPeer*> Chain;
    for (TControl* Control : ControlsInTabOrder())
        Chain.push_back(&Control->Peer());
    FormPeer().SetTabChain(Chain);
    FormPeer().Loaded();
}

void TForm::DoCreate() { DispatchEvent(OnCreate, this); }

void TForm::WindowClosed()
{
    if (Application && Application->MainForm() == this)
        Application->Terminate();
}

void TForm::ApplyAppearance() { FormPeer().SetAppearance(FColor, FFont); }

std::vector<TControl*> TForm::ControlsInTabOrder()
{
    std::vector<TControl*> Chain;
    for (int Index = 0; Index < ComponentCount(); ++Index) {
        auto* Control = dynamic_cast<TControl*>(Components(Index));
        if (Control && Control->Parent() == this && Control->CanFocus())
            Chain.push_back(Control);
    }
    // Equal orders keep the order of creation.
    std::stable_sort(Chain.begin(), Chain.end(),
                     [](const TControl* A, const TControl* B) { return A->TabOrder() < B->TabOrder(); });
    return Chain;
}

void TForm::PlaceOnDesktop()
{
    if (FPosition != TPosition::poDesktopCenter)
        return;
    const TPeerRect Place = CentredOn(FormPeer().PrimaryMonitorArea(), Width(), Height());
    SetBounds(Place.Left, Place.Top, Place.Width, Place.Height);
}

void InitializeForm(TForm& Form, const TPublishedTable& Published)
{
    ReadComponentResource(Form, Published);
    Form.DoCreate();
}

TApplication::TApplication(int& Argc, char** Argv)
    : TComponent(nullptr), FArgc(Argc), FArgv(Argv), FPeer(Backend::NewApplicationPeer())
{
    if (Application) {
        std::fputs("Only one application object may exist\n", stderr);
        std::abort();
    }
    Application = this;
    InstallApplicationHooks({HandleApplicationException, ApplicationRunEnded, ApplicationInitialized});
}

TApplication::~TApplication()
{
    // The forms' windows must go while the window system is still there.
    DestroyComponents();
    FPeer.reset();
    RemoveApplicationHooks();
    Application = nullptr;
}

void TApplication::Initialize()
{
    if (!FPeer->Initialized())
        FPeer->Initialize(FArgc, FArgv);
}

void TApplication::Run()
{
    if (!FMainForm || FTerminated)
        return;
    FMainForm->Show();
    FPeer->Run();
}

void TApplication::Terminate()
{
    FTerminated = true;
    FPeer->Quit();
}

void TApplication::HandleException(Exception* E)
{
    if (dynamic_cast<EAbort*>(E))
        return;
    ShowException(E);
}

void TApplication::ShowException(Exception* E)
{
    AnsiString Text = E->Message;
    if (!Text.IsEmpty() && static_cast<unsigned char>(Text.c_str()[Text.Length() - 1]) > '.')
        Text = Text + ".";
    if (!FPeer->Initialized()) {
        // Without a window system the box cannot open; the message still
        // has to reach the person who started the program.
        std::fprintf(stderr, "%s: %s\n", FArgc > 0 ? FArgv[0] : "", Text.c_str());
        return;
    }
    FPeer->ShowError(Text);
}

void TApplication::FormCreated(TForm& Form)
{
    if (!FMainForm)
        FMainForm = &Form;
}

void TApplication::FormDestroyed(TForm& Form)
{
    if (FMainForm == &Form)
        FMainForm = nullptr;
}
