#include "vcl/CodePage.h"

#include "vcl/system/CodePage949.h"

std::u16string UTF16Encode(const AnsiString& Text)
{
    return DecodeCodePage949(Text.c_str(), static_cast<std::size_t>(Text.Length()));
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
