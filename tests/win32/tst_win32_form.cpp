// The Win32 backend's resources, in the test's own process: the form
// layer finds what the program carries, and nothing else.

#include "tests/support/PlainTest.h"

#include "vcl/Resources.h"

#include <windows.h>
// <windows.h> makes FindResource a macro for its own.
#undef FindResource

int main()
{
    Case("a resource of the program is found by name, with its bytes", [] {
        AnsiString Contents;
        if (!FindResource("TTABFORM", Contents))
            return std::string("TTABFORM not found");
        return std::string(Contents.c_str()).rfind("object TabForm: TTabForm", 0) == 0
                   ? std::string()
                   : "it begins: " + std::string(Contents.c_str()).substr(0, 30);
    });

    Case("a resource the program does not carry is not found", [] {
        AnsiString Contents = "untouched";
        return !FindResource("TNOSUCHFORM", Contents) && Contents == "untouched" ? std::string()
                                                                                  : std::string("found");
    });

    return Finish();
}
