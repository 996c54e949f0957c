#pragma once

#include "vcl/System.h"

// The system colours a window description may name.
enum class TColor { clBtnFace, clWindowText };

enum class TFontCharset { ANSI_CHARSET, DEFAULT_CHARSET };

struct TFont {
    AnsiString Name = "Tahoma";
    int Height = -11;  // negative: the characters' height in pixels
    TColor Color = TColor::clWindowText;
    // For a backend whose fonts take a character set (a Win32 LOGFONT);
    // Qt picks its glyphs by Unicode and does not read it.
    TFontCharset Charset = TFontCharset::DEFAULT_CHARSET;
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    bool StrikeOut = false;
};
