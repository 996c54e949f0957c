#pragma once

// The face the Qt backend draws a form's font in, for its own files.

#include "vcl/Graphics.h"

#include <QFont>

// The font as Qt draws it. Its face is the one it names where that is
// installed; else the first installed proportional face of a list of
// stand-ins, nearest to Tahoma first; else the desktop's sans-serif face
// when that is proportional; else the installed proportional face whose
// line at that size is nearest Tahoma's. A monospace face only where no
// other is installed.
QFont QtFontOf(const TFont& Font);

// The same in the face it names, left to fontconfig where it is missing,
// which costs nothing until text is drawn or measured.
QFont QtFontAsNamed(const TFont& Font);
