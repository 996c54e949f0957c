#include "vcl/Events.h"

#include <cstdio>

void (*ApplicationHandleException)(Exception& E) = nullptr;
bool (*ApplicationTerminated)() = nullptr;

namespace {

void HandleEscaped(Exception& E)
{
    // The handling may fail in turn (an error box that cannot be opened):
    // then the message goes to standard error, and nothing passes into the
    // window system's dispatch.
    if (ApplicationHandleException) {
        try {
            ApplicationHandleException(E);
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
    if (ApplicationTerminated && ApplicationTerminated())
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

void DispatchEvent(const TNotifyEvent& Event, TObject* Sender)
{
    if (Event)
        RunGuarded([&] { Event(Sender); });
}

TPeerEvent GuardedEvent(std::function<void()> Handler)
{
    return TPeerEvent([Handler = std::move(Handler)] { RunGuarded(Handler); });
}
