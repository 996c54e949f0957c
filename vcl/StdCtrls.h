#pragma once

#include "vcl/Controls.h"

// Static text; it takes no focus. With AutoSize on, as it is by default,
// the label fits itself to its caption whenever the caption changes, its
// left and top fixed.
class TLabel : public TControl {
public:
    explicit TLabel(TComponent* AOwner);

    void SetAutoSize(bool Value);

    bool ReadProperty(const AnsiString& PropertyName, const TPropertyValue& Value) override;
    void Loaded() override;

protected:
    void ApplyCaption() override;

private:
    void AdjustBounds();

    bool FAutoSize = true;
};

// A push button: it takes the keyboard focus, and a click, Space or Enter
// on it fires OnClick.
class TButton : public TControl {
public:
    explicit TButton(TComponent* AOwner);

    TNotifyEvent OnClick;

    TNotifyEvent* FindEvent(const AnsiString& EventName) override;
};
