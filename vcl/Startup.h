#pragma once

// The process around the program's entry function: it prepares the
// process as the system needs (on POSIX, standard descriptors left closed
// are opened on /dev/null), makes the application object, runs Entry,
// destroys the application and its forms, and returns what Entry returned.
int RunProcess(int Argc, char** Argv, int (*Entry)());
