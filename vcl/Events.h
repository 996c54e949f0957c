#pragma once

// Events: the handlers a description binds, and the one way in from the
// window system to the class files.

#include "vcl/SysUtils.h"

#include <functional>
#include <utility>

// An event handler bound to the object that handles it: a form's method
// with the form it belongs to. Sender is the object that raised the event.
using TNotifyEvent = std::function<void(TObject* Sender)>;

// What the application object answers the class files below it, which
// cannot name it: it installs these as one while it exists (Forms.cpp).
struct TApplicationHooks {
    // Where an exception that escaped an event handler goes, so that
    // nothing a handler throws passes into the window system's dispatch.
    void (*HandleException)(Exception& E);
    // Whether the application has ended its run: the window system's
    // input still queued by then belongs to windows that are gone, so no
    // handler runs for it.
    bool (*Terminated)();
    // Whether the window system is open, so that a window may be made
    // (Peers.cpp).
    bool (*Initialized)();
};
void InstallApplicationHooks(const TApplicationHooks& Hooks);
void RemoveApplicationHooks();
// The hooks installed, or nullptr while no application object exists.
const TApplicationHooks* ApplicationHooks();

// Runs a handler on behalf of the window system, unless the application
// has ended its run. An Exception reaches the application's handling as
// it is, a standard exception with its what(), anything else as an
// Exception with an empty message.
void DispatchEvent(const TNotifyEvent& Event, TObject* Sender);

class TPeerEvent;
// What the class files give a peer to call: Handler, run as DispatchEvent
// runs a handler.
TPeerEvent GuardedEvent(std::function<void()> Handler);

// A call from the window system into the class files (a click, a window
// closed). Every callback of the peer interface is one of these, and only
// GuardedEvent makes one, so whatever a backend calls is guarded: a
// backend cannot hand the class files an unguarded call, nor can a
// class file forget the guard.
class TPeerEvent {
public:
    TPeerEvent() = default;

    // Nothing happens while no handler is given.
    void operator()() const
    {
        if (FGuarded)
            FGuarded();
    }

private:
    friend TPeerEvent GuardedEvent(std::function<void()> Handler);
    explicit TPeerEvent(std::function<void()> Guarded) : FGuarded(std::move(Guarded)) {}

    std::function<void()> FGuarded;
};
