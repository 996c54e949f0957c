#include "vcl/Forms.h"

#include "vcl/FormReader.h"
#include "vcl/Peers.h"
#include "vcl/Placement.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

TApplication* Application = nullptr;

namespace {

TColor ColorNamed(const AnsiString& Name)
{
    if (Name == "clBtnFace")
        return TColor::clBtnFace;
    if (Name == "clWindowText")
        return TColor::clWindowText;
    InvalidPropertyValue();
}

void HandleApplicationException(Exception& E)
{
    if (Application)
        Application->HandleException(&E);
}

bool ApplicationRunEnded() { return Application && Application->Terminated(); }

}  // namespace

TForm::TForm(TComponent* AOwner) : TControl(AOwner, NewFormPeer(), false)
{
    FScale = ::LayoutScale(FormPeer().PrimaryMonitorDensity());
    FormPeer().OnClosed = [this] { WindowClosed(); };
}

TForm::~TForm()
{
    if (Application)
        Application->FormDestroyed(*this);
}

TFormPeer& TForm::FormPeer() const { return static_cast<TFormPeer&>(Peer()); }

void TForm::Show()
{
    if (!FPlaced) {
        FPlaced = true;
        PlaceOnDesktop();
    }
    FormPeer().Show();
    const std::vector<TControl*> Chain = ControlsInTabOrder();
    if (!Chain.empty())
        Chain.front()->SetFocus();
}

void TForm::Close() { FormPeer().Close(); }

bool TForm::Visible() const { return FormPeer().Visible(); }

bool TForm::ReadProperty(const AnsiString& PropertyName, const TPropertyValue& Value)
{
    if (PropertyName == "Color") {
        FColor = ColorNamed(Value.AsIdentifier());
        ApplyAppearance();
    } else if (PropertyName == "Position") {
        const AnsiString Word = Value.AsIdentifier();
        if (Word == "poDesigned")
            FPosition = TPosition::poDesigned;
        else if (Word == "poDesktopCenter")
            FPosition = TPosition::poDesktopCenter;
        else
            InvalidPropertyValue();
    } else if (PropertyName == "Scaled") {
        // This layer never rescales a form for the screen's density.
        if (Value.AsBoolean())
            throw EReadError("Scaled forms are not supported");
    } else if (PropertyName == "OldCreateOrder") {
        // OnCreate always fires once the whole construction has finished.
        if (Value.AsBoolean())
            throw EReadError("OldCreateOrder is not supported");
    } else if (PropertyName == "PixelsPerInch") {
        FPixelsPerInch = Value.AsInteger();
    } else if (PropertyName == "TextHeight") {
        FTextHeight = Value.AsInteger();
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
    if (PropertyName == "Font.Name") {
        FFont.Name = Value.AsString();
    } else if (PropertyName == "Font.Height") {
        const int Height = Value.AsInteger();
        if (Height == 0)
            InvalidPropertyValue();
        FFont.Height = ScaledLength(Height, FScale);
    } else if (PropertyName == "Font.Color") {
        FFont.Color = ColorNamed(Value.AsIdentifier());
    } else if (PropertyName == "Font.Charset") {
        const AnsiString Word = Value.AsIdentifier();
        if (Word == "ANSI_CHARSET")
            FFont.Charset = TFontCharset::ANSI_CHARSET;
        else if (Word == "DEFAULT_CHARSET")
            FFont.Charset = TFontCharset::DEFAULT_CHARSET;
        else
            InvalidPropertyValue();
    } else if (PropertyName == "Font.Style") {
        TFont Styled = FFont;
        Styled.Bold = Styled.Italic = Styled.Underline = Styled.StrikeOut = false;
        for (const AnsiString& Style : Value.AsSet()) {
            if (Style == "fsBold")
                Styled.Bold = true;
            else if (Style == "fsItalic")
                Styled.Italic = true;
            else if (Style == "fsUnderline")
                Styled.Underline = true;
            else if (Style == "fsStrikeOut")
                Styled.StrikeOut = true;
            else
                InvalidPropertyValue();
        }
        FFont = Styled;
    } else {
        return false;
    }
    return true;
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
}

void TForm::DoCreate() { DispatchEvent(OnCreate, this); }

void TForm::WindowClosed()
{
    if (Application && Application->MainForm() == this)
        Application->Terminate();
}

void TForm::ApplyAppearance() { FormPeer().SetAppearance(FColor, FFont); }

std::vector<TControl*> TForm::ControlsInTabOrder() const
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
    : TComponent(nullptr), FArgc(Argc), FArgv(Argv), FPeer(NewApplicationPeer())
{
    if (Application) {
        std::fputs("Only one application object may exist\n", stderr);
        std::abort();
    }
    Application = this;
    ApplicationHandleException = HandleApplicationException;
    ApplicationTerminated = ApplicationRunEnded;
}

TApplication::~TApplication()
{
    // The forms' windows must go while the window system is still there.
    DestroyComponents();
    FPeer.reset();
    ApplicationHandleException = nullptr;
    ApplicationTerminated = nullptr;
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
