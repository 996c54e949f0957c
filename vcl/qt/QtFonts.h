#pragma once

// The face the Qt backend draws a form's font in, for its own files.

#include "vcl/Graphics.h"

#include <QFont>

// The font as Qt draws it. Its face is the one it names where that is
// installed, proportional and draws; else the first such face of a list
// of stand-ins, nearest to Tahoma first; else the first such face of
// those fontconfig draws sans-serif text in, the desktop's first. A
// monospace face only where no other is installed; a serif or monospace
// name is left to fontconfig.
QFont QtFontOf(const TFont& Font);

// The same in the face it names, left to fontconfig where it is missing,
// which costs nothing until text is drawn or measured.
QFont QtFontAsNamed(const TFont& Font);
