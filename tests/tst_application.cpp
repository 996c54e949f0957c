// The application object's part in making windows, the same on every
// backend: a window is made only while an application stands initialized,
// and a clear error says so otherwise, before the window system is
// touched. A plain program, run under Wine for Windows.

#include "tests/support/PlainTest.h"

#include "vcl/Forms.h"
#include "vcl/StdCtrls.h"

#include <memory>

namespace {

const char NotInitialized[] = "Windows cannot be created before the application is initialized";

struct KindRow {
    const char* Name;
    std::unique_ptr<TControl> (*Make)();
};
const KindRow Kinds[] = {
    {"a form", [] { return std::unique_ptr<TControl>(new TForm(nullptr)); }},
    {"a label", [] { return std::unique_ptr<TControl>(new TLabel(nullptr)); }},
    {"a button", [] { return std::unique_ptr<TControl>(new TButton(nullptr)); }},
};

// What is wrong when making each kind of control does not raise the
// error; nothing when every one does.
std::string EachRefused()
{
    for (const KindRow& Kind : Kinds) {
        try {
            Kind.Make();
            return Text("%s was made", Kind.Name);
        } catch (const Exception& E) {
            if (E.Message != NotInitialized)
                return Text("%s: \"%s\"", Kind.Name, E.Message.c_str());
        }
    }
    return {};
}

}  // namespace

int main(int argc, char** argv)
{
    Case("no application object: no window", EachRefused);

    {
        TApplication First(argc, argv);
        Case("an application not yet initialized: no window", EachRefused);
        First.Initialize();
        Case("an initialized application: each kind is made", [] {
            for (const KindRow& Kind : Kinds) {
                try {
                    Kind.Make();
                } catch (const Exception& E) {
                    return Text("%s: \"%s\"", Kind.Name, E.Message.c_str());
                }
            }
            return std::string();
        });
    }

    // The first application has opened the window system and gone; what it
    // set up must not stand in for the second one's start.
    TApplication Second(argc, argv);
    Case("after an initialized application is gone, a new one not yet initialized: no window", EachRefused);
    Second.Initialize();
    Case("the new application, once initialized, makes a form", [] {
        try {
            TForm Form(nullptr);
        } catch (const Exception& E) {
            return Text("\"%s\"", E.Message.c_str());
        }
        return std::string();
    });
    return Finish();
}
