#include "vcl/Events.h"

#include <cstdio>
#include <optional>

namespace {

// Answered by the application object (Forms.cpp, above this file), which
// installs them as it is made and removes them as it goes.
std::optional<TApplicationHooks> Installed;

void HandleEscaped(Exception& E)
{
    // The handling may fail in turn (an error box that cannot be opened):
    // then the message goes to standard error, and nothing passes into the
    // window system's dispatch.
    if (Installed) {
        try {
            Installed->HandleException(E);
            return;
        } catch (...) {
        }
    }
    std::fprintf(stderr, "%s\n", E.Message.c_str());
}

// The guard itself: every call from the window system passes here.
template <class THandler>
void RunGuarded(const THandler& Handler)
{
    if (Installed && Installed->Terminated())
        return;
    try {
        Handler();
    } catch (Exception& E) {
        HandleEscaped(E);
    } catch (const std::exception& E) {
        Exception Converted(E.what());
        HandleEscaped(Converted);
    } catch (...) {
        Exception Unknown("");
        HandleEscaped(Unknown);
    }
}

}  // namespace

void InstallApplicationHooks(const TApplicationHooks& Hooks) { Installed = Hooks; }

void RemoveApplicationHooks() { Installed.reset(); }

const TApplicationHooks* ApplicationHooks() { return Installed ? &*Installed : nullptr; }

void DispatchEvent(const TNotifyEvent& Event, TObject* Sender)
{
    if (Event)
        RunGuarded([&] { Event(Sender); });
}

TPeerEvent GuardedEvent(std::function<void()> Handler)
{
    return TPeerEvent([Handler = std::move(Handler)] { RunGuarded(Handler); });
}
