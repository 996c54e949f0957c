#include "vcl/system/ProcessStart.h"

// Windows hands a process handles, not the lowest free numbers that POSIX
// reuses: a standard handle left closed is never taken by a file opened
// later, so there is nothing to put right; nor has it the limits a POSIX
// shell sets for the processes it starts.
void PrepareProcess(const char*) {}
