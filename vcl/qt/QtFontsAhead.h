#pragma once

// What the first paint of a window needs of the fonts, made ready in a
// thread of the Qt backend's own while the process does other work before
// its first window shows (the program calibrates its meter for a second
// there): Qt's font database, with fontconfig's configuration and cache
// under it (slow on a machine of many faces whose cache is not yet made),
// and the face each form's font is drawn in (QtFontOf keeps it).
//
// While that thread runs, the GUI thread leaves the fonts to it: it waits
// for it (AwaitFontsAhead) before it measures or draws text or chooses a
// face. Neither Qt's font database nor fontconfig may be filled by one
// thread while another uses them.

#include "vcl/Graphics.h"

// Asks for the face of a form's font to be chosen ahead; a thread starts
// for it, and ends once it has chosen every face asked for. Only while no
// window is up, since a window up draws text at any time; where no thread
// can start, or a limit on the address space leaves no room for one, the
// face is chosen as the window shows.
void ChooseFaceAhead(const TFont& Font);

// Waits for the thread, if one runs, to finish what it was asked and end.
void AwaitFontsAhead();
