#include "vcl/AnsiString.h"

#include "vcl/system/CLocaleFormat.h"

#include <algorithm>
#include <cstdarg>

AnsiString::AnsiString(const char* Text) : Bytes(Text ? Text : "") {}

AnsiString::AnsiString(const char* Text, std::size_t Length) : Bytes(Text, Length) {}

AnsiString AnsiString::UpperCase() const
{
    AnsiString Result = *this;
    std::transform(Result.Bytes.begin(), Result.Bytes.end(), Result.Bytes.begin(), [](char C) {
        return (C >= 'a' && C <= 'z') ? static_cast<char>(C - 'a' + 'A') : C;
    });
    return Result;
}

AnsiString& AnsiString::sprintf(const char* Format, ...)
{
    va_list Arguments;
    va_start(Arguments, Format);
    try {
        Bytes = FormatInCLocale(Format, Arguments);
    } catch (...) {
        va_end(Arguments);
        throw;
    }
    va_end(Arguments);
    return *this;
}

AnsiString operator+(const AnsiString& Left, const AnsiString& Right)
{
    AnsiString Result = Left;
    Result.Bytes += Right.Bytes;
    return Result;
}
