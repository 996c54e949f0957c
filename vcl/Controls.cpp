#include "vcl/Controls.h"

#include "vcl/Peers.h"
#include "vcl/Placement.h"

TControl::TControl(TComponent* AOwner, std::unique_ptr<TControlPeer> APeer, bool ACanFocus)
    : TComponent(AOwner), FCanFocus(ACanFocus), FPeer(std::move(APeer))
{
    FPeer->SetFocusable(FCanFocus);
}

TControl::~TControl()
{
    // Here rather than in ~TComponent, which runs after the peer has gone.
    DestroyComponents();
}

void TControl::SetBounds(int ALeft, int ATop, int AWidth, int AHeight)
{
    FLeft = ALeft;
    FTop = ATop;
    FWidth = AWidth;
    FHeight = AHeight;
    ApplyBounds();
}

void TControl::SetCaption(const AnsiString& Value)
{
    FCaption = Value;
    ApplyCaption();
}

void TControl::SetParent(TControl* AParent)
{
    FParent = AParent;
    FPeer->SetParent(AParent ? &AParent->Peer() : nullptr);
    // Bounds are relative to the parent's client area, so they are sent again after the parent
    // changes.
    ApplyBounds();
}

void TControl::SetFocus()
{
    if (FCanFocus)
        FPeer->SetFocus();
}

bool TControl::ReadProperty(const AnsiString& PropertyName, const TPropertyValue& Value)
{
    // Converted only when a length property matches: AsInteger throws on other kinds, which would
    // break the reading of Caption.
    const auto Length = [&] { return ScaledLength(Value.AsInteger(), LayoutScale()); };
    if (PropertyName == "Left") {
        SetBounds(Length(), FTop, FWidth, FHeight);
    } else if (PropertyName == "Top") {
        SetBounds(FLeft, Length(), FWidth, FHeight);
    } else if (PropertyName == "Width") {
        SetBounds(FLeft, FTop, Length(), FHeight);
    } else if (PropertyName == "Height") {
        SetBounds(FLeft, FTop, FWidth, Length());
    } else if (PropertyName == "Caption") {
        SetCaption(Value.AsString());
    } else if (PropertyName == "TabOrder" && FCanFocus) {
        // On a control that cannot take the focus, TabOrder is answered with false like an unknown
        // property.
        const int Order = Value.AsInteger();
        if (Order < 0)
            InvalidPropertyValue();
        FTabOrder = Order;
    } else {
        return false;
    }
    return true;
}

// A parent that is not a TControl casts to null, which leaves the control without a parent.
void TControl::SetParentComponent(TComponent* AParent) { SetParent(dynamic_cast<TControl*>(AParent)); }

void TControl::Loaded()
{
    FPeer->SetName(Name());
    ApplyBounds();
}

// A control being read from its description is placed once, when it has
// been read, not at each of Left, Top, Width and Height: each placement is
// a call to the window system, and the window is not shown before then.
void TControl::ApplyBounds()
{
    if (!Loading())
        FPeer->SetBounds({FLeft, FTop, FWidth, FHeight});
}

void TControl::ApplyCaption() { FPeer->SetCaption(FCaption); }
