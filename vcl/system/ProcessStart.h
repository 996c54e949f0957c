#pragma once

// Puts the process in the state the program expects before anything else
// runs. On POSIX: the standard descriptors open, a write past the
// file-size limit an error instead of the end of the process, and a
// resource limit too tight for the window to come up said in one line on
// standard error, naming the limit, which ends the process with status 1.
void PrepareProcess(const char* ProgramName);
