#pragma once

#include <QString>

// What makes the X screen Qt opened unusable for the window, or an empty
// string where it is fit (or the platform is not X). Qt draws in true
// colour only: on an 8-bit or DirectColor screen the window stays black,
// with nothing said.
QString UnusableXScreen(const char* DisplayName);
