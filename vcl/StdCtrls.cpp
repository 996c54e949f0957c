#include "vcl/StdCtrls.h"

#include "vcl/ClassRegistry.h"
#include "vcl/Peers.h"

namespace {

const TClassRegistration<TLabel> LabelClass("TLabel");
const TClassRegistration<TButton> ButtonClass("TButton");

}  // namespace

TLabel::TLabel(TComponent* AOwner) : TControl(AOwner, NewLabelPeer(), false) {}

void TLabel::SetAutoSize(bool Value)
{
    FAutoSize = Value;
    AdjustBounds();
}

TLabelPeer& TLabel::LabelPeer() { return static_cast<TLabelPeer&>(Peer()); }

void TLabel::SetFocusControl(TControl* Value)
{
    FFocusControl = Value;
    LabelPeer().SetFocusControl(Value ? &Value->Peer() : nullptr);
}

bool TLabel::ReadProperty(const AnsiString& PropertyName, const TPropertyValue& Value)
{
    if (PropertyName == "AutoSize") {
        SetAutoSize(Value.AsBoolean());
        return true;
    }
    if (PropertyName == "Width")
        FWidthDescribed = true;
    if (PropertyName == "Height")
        FHeightDescribed = true;
    if (PropertyName == "FocusControl") {
        // Controls described after the label are not there yet.
        FFocusControlName = Value.AsIdentifier();
        return true;
    }
    return TControl::ReadProperty(PropertyName, Value);
}

void TLabel::Loaded()
{
    TControl::Loaded();
    if (!FFocusControlName.IsEmpty()) {
        auto* Control = Owner() ? dynamic_cast<TControl*>(Owner()->FindComponent(FFocusControlName)) : nullptr;
        if (!Control || Control == this)
            throw EReadError(AnsiString("Error reading ") + Name() + ".FocusControl: no control named " +
                             FFocusControlName);
        SetFocusControl(Control);
    }
    // A description holds the size the label was fitted to where it was
    // designed. Measuring the text here would load the window system's
    // fonts before the window is up; the label is fitted once its window
    // has been shown, before the first paint, in the font it is drawn with
    // there, which need not be the face it was designed in.
    if (!(FWidthDescribed && FHeightDescribed))
        AdjustBounds();
}

void TLabel::FirstShown() { AdjustBounds(); }

void TLabel::ApplyCaption()
{
    TControl::ApplyCaption();
    AdjustBounds();
}

void TLabel::AdjustBounds()
{
    // Fitted once its description has been read, to the caption and the
    // font it gives.
    if (!FAutoSize || Loading())
        return;
    const TPeerSize Fitting = Peer().FittingSize();
    SetBounds(Left(), Top(), Fitting.Width, Fitting.Height);
}

TButton::TButton(TComponent* AOwner) : TControl(AOwner, NewButtonPeer(), true)
{
    static_cast<TButtonPeer&>(Peer()).OnClick = GuardedEvent([this] {
        if (OnClick)
            OnClick(this);
    });
}

TNotifyEvent* TButton::FindEvent(const AnsiString& EventName)
{
    return EventName == "OnClick" ? &OnClick : nullptr;
}
