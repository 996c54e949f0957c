#pragma once

#include "vcl/System.h"

// The resources the program carries inside its binary: false when there is
// none of that name. Nothing is ever looked up on disk.
bool FindResource(const AnsiString& Name, AnsiString& Contents);
