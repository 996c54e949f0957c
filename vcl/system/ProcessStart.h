#pragma once

// Puts the process in the state the program expects before anything else
// runs (the standard descriptors open, on POSIX).
void PrepareProcess();
