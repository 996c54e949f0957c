#include "vcl/Peers.h"

namespace {

// A window made before the application is initialized, or after it is
// gone, would reach a window system that is not there (Qt aborts the
// process).
template <class TPeer>
std::unique_ptr<TPeer> NewPeer(std::unique_ptr<TPeer> (*BackendNew)())
{
    const TApplicationHooks* Application = ApplicationHooks();
    if (!Application || !Application->Initialized())
        throw Exception("Windows cannot be created before the application is initialized");
    return BackendNew();
}

}  // namespace

std::unique_ptr<TFormPeer> NewFormPeer() { return NewPeer(Backend::NewFormPeer); }
std::unique_ptr<TLabelPeer> NewLabelPeer() { return NewPeer(Backend::NewLabelPeer); }
std::unique_ptr<TButtonPeer> NewButtonPeer() { return NewPeer(Backend::NewButtonPeer); }
