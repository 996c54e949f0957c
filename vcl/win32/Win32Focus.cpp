#include "vcl/win32/Win32Peer.h"

namespace {

constexpr wchar_t FocusProperty[] = L"ExpendTime.Focus";

}  // namespace

void FocusControl(HWND Control)
{
    const HWND Form = GetAncestor(Control, GA_ROOT);
    SetPropW(Form, FocusProperty, Control);
    if (GetActiveWindow() == Form)
        SetFocus(Control);
}

bool RestoreFocus(HWND Form)
{
    const HWND Control = static_cast<HWND>(GetPropW(Form, FocusProperty));
    if (!Control || !IsChild(Form, Control))
        return false;
    SetFocus(Control);
    return true;
}

void ForgetFocus(HWND Form) { RemovePropW(Form, FocusProperty); }

void RememberFocus(HWND Form)
{
    const HWND Focused = GetFocus();
    if (Focused && IsChild(Form, Focused))
        SetPropW(Form, FocusProperty, Focused);
}
