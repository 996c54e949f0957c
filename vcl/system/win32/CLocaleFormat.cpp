#include "vcl/system/CLocaleFormat.h"

#include <cstdio>
#include <locale.h>
#include <stdexcept>

namespace {

// The C library's plain formatting follows setlocale (a German locale
// writes "1,00000012"); the platform's never did, so we format under a
// C locale of our own.
_locale_t ClassicLocale()
{
    static const _locale_t Classic = _create_locale(LC_ALL, "C");
    if (Classic == nullptr)
        throw std::runtime_error("Cannot create the C locale for formatting");
    return Classic;
}

}  // namespace

std::string FormatInCLocale(const char* Format, va_list Arguments)
{
    const _locale_t Classic = ClassicLocale();
    va_list Measuring;
    va_copy(Measuring, Arguments);
    const int Needed = _vscprintf_l(Format, Classic, Measuring);
    va_end(Measuring);
    if (Needed < 0)
        throw std::invalid_argument(std::string("Format '") + Format + "' invalid or incompatible with argument");
    std::string Formatted(static_cast<std::size_t>(Needed) + 1, '\0');
    _vsnprintf_l(Formatted.data(), Formatted.size(), Format, Classic, Arguments);
    Formatted.resize(static_cast<std::size_t>(Needed));
    return Formatted;
}
