#pragma once

#include "vcl/Component.h"
#include "vcl/Graphics.h"

#include <memory>

class TControlPeer;

// A visible control. Its bounds are in pixels: a child's relative to its
// parent's client area, a form's on the desktop, frame included. A control
// that takes the keyboard focus has its place in its window's TabOrder.
// A control's owned components go before its own window does, so each
// window is destroyed by its own control and never by its parent's.
class TControl : public TComponent {
public:
    ~TControl() override;

    int Left() const { return FLeft; }
    int Top() const { return FTop; }
    int Width() const { return FWidth; }
    int Height() const { return FHeight; }
    void SetBounds(int ALeft, int ATop, int AWidth, int AHeight);

    const AnsiString& Caption() const { return FCaption; }
    void SetCaption(const AnsiString& Value);

    TControl* Parent() const { return FParent; }
    void SetParent(TControl* AParent);

    bool CanFocus() const { return FCanFocus; }
    int TabOrder() const { return FTabOrder; }
    void SetFocus();

    bool ReadProperty(const AnsiString& PropertyName, const TPropertyValue& Value) override;
    void SetParentComponent(TComponent* AParent) override;
    void Loaded() override;

    TControlPeer& Peer() { return *FPeer; }
    const TControlPeer& Peer() const { return *FPeer; }

    // The factor the description's lengths are read at: its window's.
    virtual int LayoutScale() const { return FParent ? FParent->LayoutScale() : 1; }

    // Called by its window once the window has been shown for the first
    // time, before it is first painted; its font is final by then.
    virtual void FirstShown() {}

protected:
    TControl(TComponent* AOwner, std::unique_ptr<TControlPeer> APeer, bool ACanFocus);

    // Hands the current bounds or caption to the peer.
    virtual void ApplyBounds();
    virtual void ApplyCaption();

private:
    int FLeft = 0;
    int FTop = 0;
    int FWidth = 0;
    int FHeight = 0;
    AnsiString FCaption;
    TControl* FParent = nullptr;
    bool FCanFocus;
    int FTabOrder = 0;
    std::unique_ptr<TControlPeer> FPeer;
};
