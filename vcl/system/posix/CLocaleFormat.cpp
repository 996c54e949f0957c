/*
 * Formats text in two passes, measuring and then writing, with only the calling thread switched to
 * a C locale meanwhile.
 */
#include "vcl/system/CLocaleFormat.h"

#include <cstdio>
#include <locale.h>
#include <stdexcept>

namespace {

// Qt switches the process to the user's locale at start-up; the platform's
// formatting never followed it, so we format under a private C locale.
locale_t ClassicLocale()
{
    // Made once and kept for the whole run; if that fails, the null stays and each later call
    // throws too.
    static const locale_t Classic = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
    if (Classic == locale_t(nullptr))
        throw std::runtime_error("Cannot create the C locale for formatting");
    return Classic;
}

class ClassicLocaleScope {
public:
    ClassicLocaleScope() : Previous(uselocale(ClassicLocale())) {}
    // Runs on a throw as well, so a rejected format leaves the thread's locale as it was.
    ~ClassicLocaleScope() { uselocale(Previous); }
    ClassicLocaleScope(const ClassicLocaleScope&) = delete;
    ClassicLocaleScope& operator=(const ClassicLocaleScope&) = delete;

private:
    locale_t Previous;
};

}  // namespace

std::string FormatInCLocale(const char* Format, va_list Arguments)
{
    ClassicLocaleScope Classic;
    va_list Measuring;
    // vsnprintf uses up the list it reads, so measuring takes a copy.
    va_copy(Measuring, Arguments);
    const int Needed = std::vsnprintf(nullptr, 0, Format, Measuring);
    va_end(Measuring);
    if (Needed < 0)
        throw std::invalid_argument(std::string("Format '") + Format + "' invalid or incompatible with argument");
    // One more for the terminating null: "3.5" needs 3, gets 4 and is cut back to 3.
    std::string Formatted(static_cast<std::size_t>(Needed) + 1, '\0');
    std::vsnprintf(Formatted.data(), Formatted.size(), Format, Arguments);
    Formatted.resize(static_cast<std::size_t>(Needed));
    return Formatted;
}
