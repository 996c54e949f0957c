#include "vcl/System.h"

#include "vcl/SysUtils.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <locale.h>

namespace {

// Qt switches the process to the user's locale at start-up; the platform's
// formatting never followed it, so we format under a private C locale.
locale_t ClassicLocale()
{
    static const locale_t Classic = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
    if (Classic == locale_t(nullptr))
        throw Exception("Cannot create the C locale for formatting");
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
        throw EConvertError(AnsiString("Format '") + Format + "' invalid or incompatible with argument");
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
