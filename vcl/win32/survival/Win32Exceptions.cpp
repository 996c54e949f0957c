#include "vcl/win32/Win32Peer.h"

#include <exception>
#include <utility>

namespace {

std::exception_ptr Escaped;

}  // namespace

void KeepEscapedException()
{
    // The first one is what went wrong; any that follow are its echoes.
    if (!Escaped)
        Escaped = std::current_exception();
}

void RaiseEscapedException()
{
    if (Escaped)
        std::rethrow_exception(std::exchange(Escaped, nullptr));
}
