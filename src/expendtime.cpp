#include "unitAppMain.h"

#include "vcl/Forms.h"
#include "vcl/Startup.h"

namespace {

// Everything the program does happens inside this one guard, so that
// whatever escapes reaches the person at the desktop as an error box.
int ApplicationEntry()
{
    try {
        Application->Initialize();
        Application->CreateForm(Form1);
        Application->Run();
    } catch (Exception& E) {
        Application->ShowException(&E);
    } catch (const std::exception& E) {
        Exception Converted(E.what());
        Application->ShowException(&Converted);
    } catch (...) {
        Exception Unknown("");
        Application->ShowException(&Unknown);
    }
    // A program whose window could not even be created has failed, and
    // scripts that start it must be able to tell.
    return Application->MainForm() ? 0 : 1;
}

}  // namespace

int main(int argc, char* argv[]) { return RunProcess(argc, argv, ApplicationEntry); }
