// The window description parser on any bytes: it reads a description or
// raises EReadError, and nothing else happens (no crash, no overflow, no
// other exception).

#include "vcl/FormDescription.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size)
{
    try {
        ParseDescription(AnsiString(reinterpret_cast<const char*>(Data), Size));
    } catch (const EReadError&) {
    }
    return 0;
}
