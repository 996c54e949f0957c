#include "vcl/system/CodePage949.h"

#include <windows.h>

namespace {

constexpr UINT CodePage949 = 949;

// Windows' own table, asked one character at a time: on bad bytes its
// conversion of a whole text differs from the C library's on Linux (0x80
// kept as U+0080, 0xFF as U+F8F7, a lead byte taking the space after it),
// and the text must read the same on both. A pair is a character only
// where Windows knows it and it is not of the private-use area, whose
// user-defined rows the C library does not map either.
bool DecodePair(const char* Pair, char16_t& Character)
{
    wchar_t Unit = 0;
    if (MultiByteToWideChar(CodePage949, MB_ERR_INVALID_CHARS, Pair, 2, &Unit, 1) != 1)
        return false;
    if (Unit >= 0xE000 && Unit <= 0xF8FF)
        return false;
    Character = static_cast<char16_t>(Unit);
    return true;
}

}  // namespace

std::u16string DecodeCodePage949(const char* Bytes, std::size_t Length)
{
    std::u16string Result;
    Result.reserve(Length);
    for (std::size_t Index = 0; Index < Length; ++Index) {
        const unsigned char Byte = static_cast<unsigned char>(Bytes[Index]);
        char16_t Character = u'\uFFFD';
        if (Byte < 0x80) {
            Character = Byte;
        } else if (Byte > 0x80 && Byte < 0xFF && Index + 1 < Length && DecodePair(Bytes + Index, Character)) {
            ++Index;
        }
        Result += Character;
    }
    return Result;
}
