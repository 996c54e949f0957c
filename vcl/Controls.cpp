#include "vcl/Controls.h"

#include "vcl/QtPeer.h"

#include <QApplication>
#include <QStringDecoder>

TControl::TControl(TComponent* AOwner, std::unique_ptr<TControlPeer> APeer)
    : TComponent(AOwner), FPeer(std::move(APeer))
{
}

TControl::~TControl() = default;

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
    FPeer->Widget->setParent(AParent ? AParent->Peer().Widget.data() : nullptr);
    ApplyBounds();
}

bool TControl::ReadProperty(const AnsiString& Name, const TPropertyValue& Value)
{
    if (Name == "Left")
        SetBounds(Value.AsInteger(), FTop, FWidth, FHeight);
    else if (Name == "Top")
        SetBounds(FLeft, Value.AsInteger(), FWidth, FHeight);
    else if (Name == "Width")
        SetBounds(FLeft, FTop, Value.AsInteger(), FHeight);
    else if (Name == "Height")
        SetBounds(FLeft, FTop, FWidth, Value.AsInteger());
    else if (Name == "Caption")
        SetCaption(Value.AsString());
    else
        return false;
    return true;
}

TNotifyEvent* TControl::FindEvent(const AnsiString&) { return nullptr; }

void TControl::Loaded() { FPeer->Widget->setObjectName(ToQString(Name())); }

void TControl::ApplyBounds() { FPeer->Widget->setGeometry(FLeft, FTop, FWidth, FHeight); }

QString ToQString(const AnsiString& Text)
{
    QStringDecoder Decoder("CP949", QStringDecoder::Flag::Stateless);
    if (!Decoder.isValid())
        throw Exception("The code page CP949 is not available to Qt");
    return Decoder.decode(QByteArrayView(Text.c_str(), Text.Length()));
}
