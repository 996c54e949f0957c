#pragma once

#include "vcl/AnsiString.h"

#include <string>

// The text in Unicode, for window systems that take it: UTF-8 (Qt) or
// UTF-16 (the wide Win32 calls). A byte sequence that is not CP949 becomes
// U+FFFD, one for each byte that cannot start a character, the same on
// every system.
std::string UTF8Encode(const AnsiString& Text);
std::u16string UTF16Encode(const AnsiString& Text);
