#include "vcl/System.h"

#include <algorithm>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <iconv.h>
#include <locale.h>
#include <stdexcept>

namespace {

// Qt switches the process to the user's locale at start-up; the platform's
// formatting never followed it, so we format under a private C locale.
// This unit lies below the exception family, so its failures, which no
// program can provoke, are the standard library's.
locale_t ClassicLocale()
{
    static const locale_t Classic = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
    if (Classic == locale_t(nullptr))
        throw std::runtime_error("Cannot create the C locale for formatting");
    return Classic;
}

class ClassicLocaleScope {
public:
    ClassicLocaleScope() : Previous(uselocale(ClassicLocale())) {}
    ~ClassicLocaleScope() { uselocale(Previous); }
    ClassicLocaleScope(const ClassicLocaleScope&) = delete;
    ClassicLocaleScope& operator=(const ClassicLocaleScope&) = delete;

private:
    locale_t Previous;
};

// The C library's converter is small and loads in a moment, where a
// toolkit's full codec library would weigh on every start.
class CodePageConverter {
public:
    CodePageConverter() : Handle(iconv_open("UTF-8", "CP949"))
    {
        if (Handle == reinterpret_cast<iconv_t>(-1))
            throw std::runtime_error("The code page CP949 is not available");
    }
    ~CodePageConverter() { iconv_close(Handle); }
    CodePageConverter(const CodePageConverter&) = delete;
    CodePageConverter& operator=(const CodePageConverter&) = delete;

    std::string Convert(const char* Bytes, std::size_t Length)
    {
        static const char Replacement[] = "\xef\xbf\xbd";  // U+FFFD
        iconv(Handle, nullptr, nullptr, nullptr, nullptr);
        std::string Result;
        char* In = const_cast<char*>(Bytes);
        std::size_t InLeft = Length;
        char Chunk[256];
        while (InLeft > 0) {
            char* Out = Chunk;
            std::size_t OutLeft = sizeof Chunk;
            const std::size_t Done = iconv(Handle, &In, &InLeft, &Out, &OutLeft);
            const int Error = Done == static_cast<std::size_t>(-1) ? errno : 0;
            Result.append(Chunk, static_cast<std::size_t>(Out - Chunk));
            if (Error == EILSEQ || Error == EINVAL) {
                // A byte that starts no character, or a character cut short
                // at the end: one replacement, and go on after it.
                Result += Replacement;
                ++In;
                --InLeft;
                iconv(Handle, nullptr, nullptr, nullptr, nullptr);
            } else if (Error != 0 && Error != E2BIG) {
                throw std::runtime_error(std::string("Cannot convert text from CP949: ") + std::strerror(Error));
            }
        }
        return Result;
    }

private:
    iconv_t Handle;
};

}  // namespace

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
    ClassicLocaleScope Classic;
    va_list Arguments;
    va_start(Arguments, Format);
    va_list Measuring;
    va_copy(Measuring, Arguments);
    const int Needed = std::vsnprintf(nullptr, 0, Format, Measuring);
    va_end(Measuring);
    if (Needed < 0) {
        va_end(Arguments);
        throw std::invalid_argument(std::string("Format '") + Format + "' invalid or incompatible with argument");
    }
    std::string Formatted(static_cast<std::size_t>(Needed) + 1, '\0');
    std::vsnprintf(Formatted.data(), Formatted.size(), Format, Arguments);
    va_end(Arguments);
    Formatted.resize(static_cast<std::size_t>(Needed));
    Bytes = std::move(Formatted);
    return *this;
}

AnsiString operator+(const AnsiString& Left, const AnsiString& Right)
{
    AnsiString Result = Left;
    Result.Bytes += Right.Bytes;
    return Result;
}

std::string UTF8Encode(const AnsiString& Text)
{
    // One thread only, as everywhere in the program.
    static CodePageConverter Converter;
    return Converter.Convert(Text.c_str(), static_cast<std::size_t>(Text.Length()));
}
