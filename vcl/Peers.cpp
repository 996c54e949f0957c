#include "vcl/Peers.h"

#include "vcl/Forms.h"

// The application's peer is the one that knows whether the window system
// is open; a form made before, or after the application is gone, would
// reach a toolkit that is not there (Qt aborts the process).
bool ApplicationInitialized() { return Application && Application->FPeer->Initialized(); }

namespace {

template <class TPeer>
std::unique_ptr<TPeer> NewPeer(std::unique_ptr<TPeer> (*BackendNew)())
{
    if (!ApplicationInitialized())
        throw Exception("Windows cannot be created before the application is initialized");
    return BackendNew();
}

}  // namespace

std::unique_ptr<TFormPeer> NewFormPeer() { return NewPeer(Backend::NewFormPeer); }
std::unique_ptr<TLabelPeer> NewLabelPeer() { return NewPeer(Backend::NewLabelPeer); }
std::unique_ptr<TButtonPeer> NewButtonPeer() { return NewPeer(Backend::NewButtonPeer); }
