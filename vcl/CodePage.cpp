#include "vcl/CodePage.h"

#include "vcl/CodePageCharacter.h"

// Character by character as NextCharacter splits the text: a byte that
// starts none is one replacement character, and the conversion goes on
// with the byte after it.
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
