#include "vcl/Startup.h"

#include "vcl/Forms.h"
#include "vcl/system/ProcessStart.h"

int RunProcess(int Argc, char** Argv, int (*Entry)())
{
    PrepareProcess(Argc > 0 ? Argv[0] : "");
    TApplication Instance(Argc, Argv);
    return Entry();
}
