#pragma once

#include "vcl/Controls.h"

class TLabelPeer;

// Static text; it takes no focus. With AutoSize on, as it is by default,
// the label fits itself to its caption, in the font it is drawn with,
// whenever the caption changes, its left and top fixed; read from a
// description that gives its size, it keeps that size until its window is
// first shown, and is fitted then, before the window's first paint. Its
// FocusControl, a control of the same window named in the description, is
// the control the label speaks for: a screen reader hears the label's text
// with that control.
class TLabel : public TControl {
public:
    explicit TLabel(TComponent* AOwner);

    void SetAutoSize(bool Value);
    TControl* FocusControl() const { return FFocusControl; }
    void SetFocusControl(TControl* Value);

    bool ReadProperty(const AnsiString& PropertyName, const TPropertyValue& Value) override;
    void Loaded() override;
    void FirstShown() override;

protected:
    void ApplyCaption() override;

private:
    void AdjustBounds();

    TLabelPeer& LabelPeer();

    bool FAutoSize = true;
    bool FWidthDescribed = false;
    bool FHeightDescribed = false;
    AnsiString FFocusControlName;  // as read, until the whole window is
    TControl* FFocusControl = nullptr;
};

// A push button: it takes the keyboard focus, and a click, Space or Enter
// on it fires OnClick.
class TButton : public TControl {
public:
    explicit TButton(TComponent* AOwner);

    TNotifyEvent OnClick;

    TNotifyEvent* FindEvent(const AnsiString& EventName) override;
};
