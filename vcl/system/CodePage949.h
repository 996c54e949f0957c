#pragma once

#include <cstddef>
#include <string>

// CP949 bytes as UTF-16. A byte that starts no character, or a lead byte
// whose character is cut short or not in the code page, becomes one U+FFFD,
// and the conversion goes on with the byte after it.
std::u16string DecodeCodePage949(const char* Bytes, std::size_t Length);
