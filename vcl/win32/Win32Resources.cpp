#include "vcl/Resources.h"

#include "vcl/win32/Win32Peer.h"

// <windows.h> makes FindResource a macro for its own FindResourceA or W.
#undef FindResource

bool FindResource(const AnsiString& Name, AnsiString& Contents)
{
    // Only the program's own resources, compiled into its executable.
    const HMODULE Program = GetModuleHandleW(nullptr);
    const HRSRC Found = FindResourceW(Program, ToWideString(Name).c_str(), RT_RCDATA);
    if (!Found)
        return false;
    const HGLOBAL Loaded = LoadResource(Program, Found);
    const void* Bytes = Loaded ? LockResource(Loaded) : nullptr;
    if (!Bytes)
        return false;
    Contents = AnsiString(static_cast<const char*>(Bytes), SizeofResource(Program, Found));
    return true;
}
