#pragma once

// The process around the program's entry function: it prepares the
// process as the system needs (on POSIX, standard descriptors left closed
// are opened on /dev/null), makes the application object, runs Entry,
// destroys the application and its forms, and returns what Entry returned.
// An exception that no handler can catch ends the process with one line
// on standard error ("<program>: Ended by out of memory.") and status 1.
int RunProcess(int Argc, char** Argv, int (*Entry)());
