#include "vcl/CodePage.h"

#include "vcl/system/CodePage949.h"

// ASCII stands for itself; 0x81 to 0xFE lead a pair. A byte that starts no
// character, or a lead byte whose pair the code page does not have or that
// the text cuts short, is one replacement character, and the conversion
// goes on with the byte after it.
std::size_t NextCharacter(const char* Bytes, std::size_t Length, char16_t& Character)
{
    const unsigned char Byte = static_cast<unsigned char>(Bytes[0]);
    Character = u'\uFFFD';
    if (Byte < 0x80) {
        Character = Byte;
        return 1;
    }
    if (Byte > 0x80 && Byte < 0xFF && Length > 1 && DecodeCodePage949Character(Bytes, 2, Character))
        return 2;
    return 1;
}

std::u16string UTF16Encode(const AnsiString& Text)
{
    const char* Bytes = Text.c_str();
    const std::size_t Length = static_cast<std::size_t>(Text.Length());
    std::u16string Result;
    Result.reserve(Length);
    for (std::size_t Index = 0; Index < Length;) {
        char16_t Character;
        Index += NextCharacter(Bytes + Index, Length - Index, Character);
        Result += Character;
    }
    return Result;
}

std::string UTF8Encode(const AnsiString& Text)
{
    const std::u16string Units = UTF16Encode(Text);
    std::string Result;
    Result.reserve(Units.size() * 3);
    // Every character of CP949 lies in the basic plane: one unit each.
    for (const char16_t Unit : Units) {
        if (Unit < 0x80) {
            Result += static_cast<char>(Unit);
        } else if (Unit < 0x800) {
            Result += static_cast<char>(0xC0 | Unit >> 6);
            Result += static_cast<char>(0x80 | (Unit & 0x3F));
        } else {
            Result += static_cast<char>(0xE0 | Unit >> 12);
            Result += static_cast<char>(0x80 | (Unit >> 6 & 0x3F));
            Result += static_cast<char>(0x80 | (Unit & 0x3F));
        }
    }
    return Result;
}
