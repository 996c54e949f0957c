#pragma once

#include "vcl/Controls.h"

// Static text. With AutoSize on, as it is by default, the label fits itself
// to its caption whenever the caption changes, its left and top fixed.
class TLabel : public TControl {
public:
    explicit TLabel(TComponent* AOwner);

    bool AutoSize() const { return FAutoSize; }
    void SetAutoSize(bool Value);

    bool ReadProperty(const AnsiString& Name, const TPropertyValue& Value) override;
    void Loaded() override;

protected:
    void ApplyCaption() override;

private:
    void AdjustBounds();

    bool FAutoSize = true;
};

// A push button; it takes the keyboard focus in TabOrder.
class TButton : public TControl {
public:
    explicit TButton(TComponent* AOwner);

    int TabOrder() const { return FTabOrder; }
    TNotifyEvent OnClick;

    bool ReadProperty(const AnsiString& Name, const TPropertyValue& Value) override;
    TNotifyEvent* FindEvent(const AnsiString& Name) override;

protected:
    void ApplyCaption() override;

private:
    int FTabOrder = 0;
};
