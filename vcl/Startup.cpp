#include "vcl/Startup.h"

#include "vcl/Forms.h"

int RunProcess(int Argc, char** Argv, int (*Entry)())
{
    TApplication Instance(Argc, Argv);
    return Entry();
}
