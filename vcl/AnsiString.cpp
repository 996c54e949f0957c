#include "vcl/AnsiString.h"

#include "vcl/CodePageCharacter.h"
#include "vcl/system/CLocaleFormat.h"

#include <cstdarg>

AnsiString::AnsiString(const char* Text) : Bytes(Text ? Text : "") {}

AnsiString::AnsiString(const char* Text, std::size_t Length) : Bytes(Text, Length) {}

// Only ASCII letters that stand as characters of their own: the second
// byte of a CP949 pair may be one ("\x81\x61" is a Hangul syllable).
AnsiString AnsiString::UpperCase() const
{
    AnsiString Result = *this;
    const std::size_t Length = Result.Bytes.size();
    for (std::size_t Index = 0; Index < Length;) {
        char16_t Character;
        const std::size_t Taken = NextCharacter(Result.Bytes.data() + Index, Length - Index, Character);
        if (Character >= u'a' && Character <= u'z')
            Result.Bytes[Index] = static_cast<char>(Character - u'a' + 'A');
        Index += Taken;
    }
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
