#pragma once

#include <cstddef>

// One character of the code page CP949, of one or two bytes, as UTF-16:
// false where the code page has none for these bytes. Each system asks its
// own table (iconv, or Windows' code page 949); the text around is split
// into characters in one place for both (vcl/CodePageCharacter.cpp), so
// that a bad byte is handled alike everywhere.
bool DecodeCodePage949Character(const char* Bytes, std::size_t Length, char16_t& Character);
