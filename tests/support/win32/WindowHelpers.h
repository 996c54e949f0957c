#pragma once

// What the Windows tests read of a window and send it, whether it is of
// their own process (the conformance driver) or of another (the probe).

#include <string>
#include <windows.h>

// Written in UTF-8, whatever the console's code page.
std::string Utf8(const std::wstring& Text);

// The window's class name, of any length a class may have.
std::wstring ClassOf(HWND Window);

// The window's text, sent for, not read from the window's cache: the only
// way to read a control of another process. Empty when the window does
// not answer within ten seconds.
std::wstring TextOf(HWND Window);

// A key message's flags: its scan code, extended (the number pad's Enter
// is the main one's key, so marked), a repeat, or the key's release.
LPARAM KeyFlags(WPARAM Key, bool Extended, bool Repeated, bool Released);
