#include "vcl/Startup.h"

#include "vcl/Forms.h"
#include "vcl/system/ProcessStart.h"

int RunProcess(int Argc, char** Argv, int (*Entry)())
{
    PrepareProcess();
    TApplication Instance(Argc, Argv);
    return Entry();
}
