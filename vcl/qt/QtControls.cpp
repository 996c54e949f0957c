#include "vcl/qt/QtPeer.h"

#include <QApplication>

#include <string>

QString ToQString(const AnsiString& Text)
{
    const std::string Utf8 = UTF8Encode(Text);
    return QString::fromUtf8(Utf8.data(), static_cast<qsizetype>(Utf8.size()));
}

QWidget* WidgetOfPeer(TControlPeer& Peer) { return dynamic_cast<QtWidgetHolder&>(Peer).Widget; }

void RequireInitializedApplication()
{
    if (!QApplication::instance())
        throw Exception("Windows cannot be created before the application is initialized");
}
