#pragma once

// The process around the program's entry function: it makes the
// application object, runs Entry, destroys the application and its forms,
// and returns what Entry returned.
int RunProcess(int Argc, char** Argv, int (*Entry)());
