#include "vcl/system/ProcessStart.h"

// Windows hands a process handles, not the lowest free numbers that POSIX
// reuses: a standard handle left closed is never taken by a file opened
// later, so there is nothing to put right.
void PrepareProcess() {}
