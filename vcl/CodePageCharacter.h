#pragma once

#include <cstddef>

// The one CP949 character at the start of Bytes (Length of them, at least
// one), as every reader of the program's text splits it: how many bytes it
// takes, one or two, and it in UTF-16, U+FFFD where the bytes are none.
// ASCII stands for itself; 0x81 to 0xFE lead a pair. A byte that starts no
// character, or a lead byte whose pair the code page does not have or that
// the text cuts short, is one byte on its own.
std::size_t NextCharacter(const char* Bytes, std::size_t Length, char16_t& Character);
