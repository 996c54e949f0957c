#include "vcl/qt/survival/QtKeyRepeat.h"

#include <QAbstractNativeEventFilter>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QWidget>
#include <QWindow>

#include <array>
#include <bitset>
#include <cstdint>
#include <cstdlib>
#include <xcb/xcb.h>
#include <xcb/xproto.h>
// The header names a field "explicit", a keyword of C++.
#define explicit explicit_
#include <xcb/xkb.h>
#undef explicit

namespace {

xcb_connection_t* XConnection()
{
    auto* X11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return X11 ? X11->connection() : nullptr;
}

// The keys that were down as a window of the application last took the
// focus, by X key code, and those of them released since. The server says
// which keys are down right after the focus event, in the order of the
// keyboard's own events, so a key pressed after the focus came is never
// among them.
std::bitset<256> DownAtFocus;
std::bitset<256> Released;
// The last presses as the server sent them: key, time, the window each
// went to, and whether it was a repeat of a key held since before the
// focus. Qt hands a press on after later events have passed here: more of
// the key's repeats, and its release, which often comes in the same
// millisecond as its last repeat. So a press is judged as it passes here,
// in the server's order, and the verdict kept until Qt hands it on. As
// another window of the application hands the focus on, Qt gives the new
// one the presses the server still sends the old one, ahead of the focus
// event and the keys down with it.
struct TPress {
    quint32 Code = 0;
    quint32 Time = 0;
    xcb_window_t Window = 0;
    bool HeldFromBeforeFocus = false;
    bool HandedOn = false;
};
std::array<TPress, 256> Presses{};
std::size_t NextPress = 0;

class KeymapFilter final : public QAbstractNativeEventFilter {
public:
    bool nativeEventFilter(const QByteArray& Type, void* Message, qintptr*) override
    {
        if (Type != "xcb_generic_event_t")
            return false;
        const auto* Event = static_cast<const xcb_generic_event_t*>(Message);
        const std::uint8_t Before = Last;
        Last = Event->response_type & 0x7f;
        switch (Last) {
        case XCB_KEYMAP_NOTIFY: {
            // The server sends the keys down right after a focus event and
            // after the pointer's entering; a key pressed here just before
            // the pointer came in is no key from elsewhere.
            if (Before != XCB_FOCUS_IN)
                break;
            // Its bits start at key code 8.
            const auto* Keymap = reinterpret_cast<const xcb_keymap_notify_event_t*>(Event);
            DownAtFocus.reset();
            Released.reset();
            for (std::size_t Code = 8; Code < DownAtFocus.size(); ++Code)
                DownAtFocus[Code] = (Keymap->keys[Code / 8 - 1] >> (Code % 8)) & 1;
            break;
        }
        case XCB_KEY_PRESS: {
            const auto* Press = reinterpret_cast<const xcb_key_press_event_t*>(Event);
            const bool Held = DownAtFocus.test(Press->detail) && !Released.test(Press->detail);
            Presses[NextPress] = {Press->detail, Press->time, Press->event, Held, false};
            NextPress = (NextPress + 1) % Presses.size();
            break;
        }
        case XCB_KEY_RELEASE: {
            // The first release ends the hold from before the focus.
            Released.set(reinterpret_cast<const xcb_key_release_event_t*>(Event)->detail);
            break;
        }
        }
        return false;
    }

private:
    std::uint8_t Last = 0;
};

// The press as it passed here: Qt hands presses on in the server's order,
// so the oldest of that key and time not handed on yet.
TPress* Passed(const QKeyEvent* Event)
{
    for (std::size_t Age = 0; Age < Presses.size(); ++Age) {
        TPress& Press = Presses[(NextPress + Age) % Presses.size()];
        if (!Press.HandedOn && Press.Code == Event->nativeScanCode() && Press.Time == quint32(Event->timestamp()))
            return &Press;
    }
    return nullptr;
}

// Whether the server sent the press to another top-level window of the
// application than the one it reached; a window not among them (a native
// child's) is taken as the same.
bool SentToAnotherWindow(const TPress& Press, const QWidget* Receiver)
{
    const QWindow* Reached = Receiver->window()->windowHandle();
    for (QWindow* Window : QGuiApplication::topLevelWindows())
        if (Window->handle() && xcb_window_t(Window->winId()) == Press.Window)
            return Window != Reached;
    return false;
}

}  // namespace

void WatchKeysDownAtFocus(QWidget* TopLevel)
{
    xcb_connection_t* Connection = XConnection();
    if (!Connection)
        return;
    static KeymapFilter Filter;
    static const bool Installed = (QCoreApplication::instance()->installNativeEventFilter(&Filter), true);
    (void)Installed;
    // What Qt asked of the window, and the keys down as it takes the focus.
    const auto Window = xcb_window_t(TopLevel->winId());
    xcb_get_window_attributes_reply_t* Attributes =
        xcb_get_window_attributes_reply(Connection, xcb_get_window_attributes(Connection, Window), nullptr);
    if (!Attributes)
        return;
    const uint32_t Mask = Attributes->your_event_mask | XCB_EVENT_MASK_KEYMAP_STATE;
    free(Attributes);
    xcb_change_window_attributes(Connection, Window, XCB_CW_EVENT_MASK, &Mask);
    xcb_flush(Connection);
}

bool HeldSinceBeforeFocus(const QKeyEvent* Event, const QWidget* Receiver)
{
    const quint32 Code = Event->nativeScanCode();
    // X's key codes run from 8: an event without one never came from the
    // server.
    if (Code < 8 || Code >= DownAtFocus.size())
        return false;
    TPress* Press = Passed(Event);
    // One that passed too long ago to be still listed: the key as it is now.
    if (!Press)
        return DownAtFocus.test(Code) && !Released.test(Code);
    Press->HandedOn = true;
    return Press->HeldFromBeforeFocus || SentToAnotherWindow(*Press, Receiver);
}

void UseDetectableAutoRepeat()
{
    xcb_connection_t* Connection = XConnection();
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
