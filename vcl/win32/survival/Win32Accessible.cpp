#include "vcl/win32/Win32Peer.h"

#include <oleacc.h>

#include <atomic>
#include <new>
#include <string>

// oleacc's import library imports IID_IAccessible as a function, not as
// data: the interfaces' identifiers are taken from their declarations.

namespace {

// What a screen reader needs of OLE and of the accessibility library, loaded
// when a reader first asks for an object: a program no reader reads never
// maps them, and under Wine they cost its start-up tens of milliseconds
// and megabytes. Screen readers reach the object through COM, in the
// window's thread, which asks here first.
struct ReaderLibraries {
    decltype(&CreateStdAccessibleObject) CreateStandardObject = nullptr;
    decltype(&LresultFromObject) ResultFromObject = nullptr;
    decltype(&SysAllocStringLen) AllocateString = nullptr;
};

// Null where any of them cannot be had: the reader then hears what the
// system itself tells of the window.
const ReaderLibraries* LoadReaderLibraries()
{
    static const ReaderLibraries Loaded = [] {
        const auto StartCom = LibraryFunction<decltype(&CoInitializeEx)>(LoadLibraryW(L"ole32.dll"), "CoInitializeEx");
        if (!StartCom || FAILED(StartCom(nullptr, COINIT_APARTMENTTHREADED)))
            return ReaderLibraries{};
        const HMODULE Accessibility = LoadLibraryW(L"oleacc.dll");
        return ReaderLibraries{
            LibraryFunction<decltype(&CreateStdAccessibleObject)>(Accessibility, "CreateStdAccessibleObject"),
            LibraryFunction<decltype(&LresultFromObject)>(Accessibility, "LresultFromObject"),
            LibraryFunction<decltype(&SysAllocStringLen)>(LoadLibraryW(L"oleaut32.dll"), "SysAllocStringLen"),
        };
    }();
    return Loaded.CreateStandardObject && Loaded.ResultFromObject && Loaded.AllocateString ? &Loaded : nullptr;
}

// The system's own accessible object of a window, described by another
// window's text: everything else it says, and does, is the system's.
class DescribedAccessible final : public IAccessible {
public:
    DescribedAccessible(IAccessible* AStandard, HWND ADescribing, const ReaderLibraries& ALibraries)
        : Standard(AStandard), Describing(ADescribing), Libraries(ALibraries)
    {
    }
    DescribedAccessible(const DescribedAccessible&) = delete;
    DescribedAccessible& operator=(const DescribedAccessible&) = delete;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID Interface, void** Object) override
    {
        if (!Object)
            return E_POINTER;
        if (IsEqualIID(Interface, __uuidof(IUnknown)) || IsEqualIID(Interface, __uuidof(IDispatch)) ||
            IsEqualIID(Interface, __uuidof(IAccessible))) {
            *Object = static_cast<IAccessible*>(this);
            AddRef();
            return S_OK;
        }
        *Object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++References; }
    ULONG STDMETHODCALLTYPE Release() override
    {
        const ULONG Left = --References;
        if (Left == 0)
            delete this;
        return Left;
    }

    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT Child, BSTR* Description) override
    {
        if (!Description)
            return E_POINTER;
        if (Child.vt != VT_I4 || Child.lVal != CHILDID_SELF || !IsWindow(Describing))
            return Standard->get_accDescription(Child, Description);
        const int Length = GetWindowTextLengthW(Describing);
        std::wstring Text(static_cast<std::size_t>(Length) + 1, L'\0');
        Text.resize(static_cast<std::size_t>(GetWindowTextW(Describing, Text.data(), Length + 1)));
        // A label's "..." before its first result marks nothing yet, which a
        // reader would read out as an ellipsis.
        bool SaysAnything = false;
        for (const wchar_t Character : Text)
            SaysAnything = SaysAnything || IsCharAlphaNumericW(Character);
        if (!SaysAnything) {
            *Description = nullptr;
            return S_FALSE;
        }
        *Description = Libraries.AllocateString(Text.data(), static_cast<UINT>(Text.size()));
        return *Description ? S_OK : E_OUTOFMEMORY;
    }

    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* Count) override { return Standard->GetTypeInfoCount(Count); }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT Index, LCID Locale, ITypeInfo** Info) override
    {
        return Standard->GetTypeInfo(Index, Locale, Info);
    }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID Interface, LPOLESTR* Names, UINT Count, LCID Locale,
                                            DISPID* Ids) override
    {
        return Standard->GetIDsOfNames(Interface, Names, Count, Locale, Ids);
    }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID Id, REFIID Interface, LCID Locale, WORD Flags, DISPPARAMS* Parameters,
                                     VARIANT* Result, EXCEPINFO* Failure, UINT* Wrong) override
    {
        return Standard->Invoke(Id, Interface, Locale, Flags, Parameters, Result, Failure, Wrong);
    }
    HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** Parent) override { return Standard->get_accParent(Parent); }
    HRESULT STDMETHODCALLTYPE get_accChildCount(long* Count) override { return Standard->get_accChildCount(Count); }
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT Child, IDispatch** Object) override
    {
        return Standard->get_accChild(Child, Object);
    }
    HRESULT STDMETHODCALLTYPE get_accName(VARIANT Child, BSTR* Name) override
    {
        return Standard->get_accName(Child, Name);
    }
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT Child, BSTR* Value) override
    {
        return Standard->get_accValue(Child, Value);
    }
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT Child, VARIANT* Role) override
    {
        return Standard->get_accRole(Child, Role);
    }
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT Child, VARIANT* State) override
    {
        return Standard->get_accState(Child, State);
    }
    HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT Child, BSTR* Help) override
    {
        return Standard->get_accHelp(Child, Help);
    }
    HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* File, VARIANT Child, long* Topic) override
    {
        return Standard->get_accHelpTopic(File, Child, Topic);
    }
    HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT Child, BSTR* Shortcut) override
    {
        return Standard->get_accKeyboardShortcut(Child, Shortcut);
    }
    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* Focused) override { return Standard->get_accFocus(Focused); }
    HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* Selected) override
    {
        return Standard->get_accSelection(Selected);
    }
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT Child, BSTR* Action) override
    {
        return Standard->get_accDefaultAction(Child, Action);
    }
    HRESULT STDMETHODCALLTYPE accSelect(long How, VARIANT Child) override { return Standard->accSelect(How, Child); }
    HRESULT STDMETHODCALLTYPE accLocation(long* Left, long* Top, long* Width, long* Height, VARIANT Child) override
    {
        return Standard->accLocation(Left, Top, Width, Height, Child);
    }
    HRESULT STDMETHODCALLTYPE accNavigate(long Direction, VARIANT Start, VARIANT* End) override
    {
        return Standard->accNavigate(Direction, Start, End);
    }
    HRESULT STDMETHODCALLTYPE accHitTest(long Left, long Top, VARIANT* Child) override
    {
        return Standard->accHitTest(Left, Top, Child);
    }
    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT Child) override
    {
        return Standard->accDoDefaultAction(Child);
    }
    HRESULT STDMETHODCALLTYPE put_accName(VARIANT Child, BSTR Name) override
    {
        return Standard->put_accName(Child, Name);
    }
    HRESULT STDMETHODCALLTYPE put_accValue(VARIANT Child, BSTR Value) override
    {
        return Standard->put_accValue(Child, Value);
    }

private:
    ~DescribedAccessible() { Standard->Release(); }

    IAccessible* Standard;
    HWND Describing;
    const ReaderLibraries& Libraries;
    std::atomic<ULONG> References{1};
};

}  // namespace

bool AnswerDescribed(HWND Window, WPARAM WParam, LPARAM LParam, HWND Describing, LRESULT& Result)
{
    if (static_cast<LONG>(LParam) != OBJID_CLIENT)
        return false;
    const ReaderLibraries* Libraries = LoadReaderLibraries();
    if (!Libraries)
        return false;
    IAccessible* Standard = nullptr;
    if (FAILED(Libraries->CreateStandardObject(Window, OBJID_CLIENT, __uuidof(IAccessible),
                                               reinterpret_cast<void**>(&Standard))))
        return false;
    auto* Described = new (std::nothrow) DescribedAccessible(Standard, Describing, *Libraries);
    if (!Described) {
        Standard->Release();
        return false;
    }
    Result = Libraries->ResultFromObject(__uuidof(IAccessible), WParam, Described);
    Described->Release();
    return Result > 0;
}

void DescriptionChanged(HWND Window) { NotifyWinEvent(EVENT_OBJECT_DESCRIPTIONCHANGE, Window, OBJID_CLIENT, CHILDID_SELF); }
