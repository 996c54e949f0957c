#include "vcl/system/CodePage949.h"

#include <windows.h>

// Windows' own table, asked one character at a time: its conversion of a
// whole text differs from the C library's on Linux on bad bytes (0x80
// kept as U+0080, 0xFF as U+F8F7, a lead byte taking the space after it).
// Its private-use characters stand for the user-defined rows, which the C
// library does not map either.
bool DecodeCodePage949Character(const char* Bytes, std::size_t Length, char16_t& Character)
{
    wchar_t Unit = 0;
    if (MultiByteToWideChar(949, MB_ERR_INVALID_CHARS, Bytes, static_cast<int>(Length), &Unit, 1) != 1)
        return false;
    if (Unit >= 0xE000 && Unit <= 0xF8FF)
        return false;
    Character = static_cast<char16_t>(Unit);
    return true;
}
