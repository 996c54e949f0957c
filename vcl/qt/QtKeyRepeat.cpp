#include "vcl/qt/QtStdCtrls.h"

#include <QGuiApplication>

#include <cstdlib>
#include <xcb/xcb.h>
#include <xcb/xproto.h>
// The header names a field "explicit", a keyword of C++.
#define explicit explicit_
#include <xcb/xkb.h>
#undef explicit

void UseDetectableAutoRepeat()
{
    auto* X11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* Connection = X11 ? X11->connection() : nullptr;
    if (!Connection)
        return;
    const xcb_query_extension_reply_t* Xkb = xcb_get_extension_data(Connection, &xcb_xkb_id);
    if (!Xkb || !Xkb->present)
        return;
    // Qt has said so on its connection already; the flags need it said.
    free(xcb_xkb_use_extension_reply(Connection, xcb_xkb_use_extension(Connection, 1, 0), nullptr));
    const auto Flag = XCB_XKB_PER_CLIENT_FLAG_DETECTABLE_AUTO_REPEAT;
    // A server that cannot keeps sending releases: Qt's guess stays.
    free(xcb_xkb_per_client_flags_reply(
        Connection, xcb_xkb_per_client_flags(Connection, XCB_XKB_ID_USE_CORE_KBD, Flag, Flag, 0, 0, 0), nullptr));
}
