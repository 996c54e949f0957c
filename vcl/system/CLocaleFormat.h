#pragma once

#include <cstdarg>
#include <string>

// printf-style formatting under the C locale ("." as decimal point),
// whatever locale the process runs in. A format the C library rejects is
// std::invalid_argument.
std::string FormatInCLocale(const char* Format, va_list Arguments);
