#include "vcl/StdCtrls.h"

#include "vcl/QtPeer.h"

#include <QLabel>
#include <QPushButton>

namespace {

std::unique_ptr<TControlPeer> NewLabelPeer()
{
    RequireInitializedApplication();
    auto* Label = new QLabel;
    // Captions are plain text: a result or message never turns into markup.
    Label->setTextFormat(Qt::PlainText);
    Label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Label->setFocusPolicy(Qt::NoFocus);
    return std::make_unique<TControlPeer>(Label);
}

std::unique_ptr<TControlPeer> NewButtonPeer()
{
    RequireInitializedApplication();
    auto* Button = new QPushButton;
    Button->setFocusPolicy(Qt::StrongFocus);
    // Enter presses the focused button, as on the platform, not only Space.
    Button->setAutoDefault(true);
    return std::make_unique<TControlPeer>(Button);
}

}  // namespace

TLabel::TLabel(TComponent* AOwner) : TControl(AOwner, NewLabelPeer()) {}

void TLabel::SetAutoSize(bool Value)
{
    FAutoSize = Value;
    AdjustBounds();
}

bool TLabel::ReadProperty(const AnsiString& Name, const TPropertyValue& Value)
{
    if (Name == "AutoSize") {
        SetAutoSize(Value.AsBoolean());
        return true;
    }
    return TControl::ReadProperty(Name, Value);
}

void TLabel::Loaded()
{
    TControl::Loaded();
    AdjustBounds();
}

void TLabel::ApplyCaption()
{
    static_cast<QLabel*>(Peer().Widget.data())->setText(ToQString(Caption()));
    AdjustBounds();
}

void TLabel::AdjustBounds()
{
    if (!FAutoSize)
        return;
    const QSize Fitting = Peer().Widget->sizeHint();
    SetBounds(Left(), Top(), Fitting.width(), Fitting.height());
}

TButton::TButton(TComponent* AOwner) : TControl(AOwner, NewButtonPeer())
{
    QObject::connect(static_cast<QPushButton*>(Peer().Widget.data()), &QPushButton::clicked, [this] {
        DispatchEvent(OnClick, this);
    });
}

bool TButton::ReadProperty(const AnsiString& Name, const TPropertyValue& Value)
{
    if (Name == "TabOrder") {
        const int Order = Value.AsInteger();
        if (Order < 0)
            InvalidPropertyValue();
        FTabOrder = Order;
        return true;
    }
    return TControl::ReadProperty(Name, Value);
}

TNotifyEvent* TButton::FindEvent(const AnsiString& Name) { return Name == "OnClick" ? &OnClick : nullptr; }

void TButton::ApplyCaption() { static_cast<QPushButton*>(Peer().Widget.data())->setText(ToQString(Caption())); }
