/*
 * Turns the form layer's text and peers into Qt strings and widgets.
 */
#include "vcl/qt/QtPeer.h"

#include <string>

QString ToQString(const AnsiString& Text)
{
    const std::string Utf8 = UTF8Encode(Text);
    return QString::fromUtf8(Utf8.data(), static_cast<qsizetype>(Utf8.size()));
}

// Throws std::bad_cast unless the peer is also a QtWidgetHolder.
QWidget* WidgetOfPeer(TControlPeer& Peer) { return dynamic_cast<QtWidgetHolder&>(Peer).Widget; }
