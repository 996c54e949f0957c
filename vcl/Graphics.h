#pragma once

#include "vcl/System.h"

// The system colours a window description may name.
enum class TColor { clBtnFace, clWindowText };

enum class TFontCharset { ANSI_CHARSET, DEFAULT_CHARSET };

struct TFont {
    AnsiString Name = "Tahoma";
    int Height = -11;  // negative: the characters' height in pixels
    TColor Color = TColor::clWindowText;
    TFontCharset Charset = TFontCharset::DEFAULT_CHARSET;
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    bool StrikeOut = false;
};
