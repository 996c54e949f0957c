#pragma once

#include "vcl/Classes.h"
#include "vcl/FormDescription.h"

#include <memory>

// The toolkit's widget behind a control; only the layer's own files see
// inside it.
struct TControlPeer;

// The system colours a window description may name.
enum class TColor { clBtnFace, clWindowText };

// A visible control. Its bounds are in pixels: a child's relative to its
// parent's client area, a form's on the desktop, frame included.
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

    // The window description's side of a control: each property it names,
    // each event it binds, and the end of the reading. ReadProperty answers
    // false for a property the control does not have; FindEvent nullptr.
    virtual bool ReadProperty(const AnsiString& Name, const TPropertyValue& Value);
    virtual TNotifyEvent* FindEvent(const AnsiString& Name);
    virtual void Loaded();

    TControlPeer& Peer() const { return *FPeer; }

protected:
    TControl(TComponent* AOwner, std::unique_ptr<TControlPeer> APeer);

    // Hands the current bounds or caption to the widget.
    virtual void ApplyBounds();
    virtual void ApplyCaption() = 0;

private:
    int FLeft = 0;
    int FTop = 0;
    int FWidth = 0;
    int FHeight = 0;
    AnsiString FCaption;
    TControl* FParent = nullptr;
    std::unique_ptr<TControlPeer> FPeer;
};
