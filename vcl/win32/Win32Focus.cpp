#include "vcl/win32/Win32Peer.h"

#include <unordered_map>

namespace {

// The control that had the focus, by form: inside the process, where no
// other program can change it.
std::unordered_map<HWND, HWND>& Kept()
{
    static std::unordered_map<HWND, HWND> Table;
    return Table;
}

}  // namespace

void FocusControl(HWND Control)
{
    const HWND Form = GetAncestor(Control, GA_ROOT);
    Kept()[Form] = Control;
    if (GetActiveWindow() == Form)
        SetFocus(Control);
}

bool RestoreFocus(HWND Form)
{
    const auto Found = Kept().find(Form);
    const HWND Control = Found == Kept().end() ? nullptr : Found->second;
    if (!Control || !IsChild(Form, Control))
        return false;
    SetFocus(Control);
    return true;
}

void ForgetFocus(HWND Form) { Kept().erase(Form); }

void RememberFocus(HWND Form)
{
    const HWND Focused = GetFocus();
    if (Focused && IsChild(Form, Focused))
        Kept()[Form] = Focused;
}
