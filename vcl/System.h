#pragma once

// The platform's System module: its string, the string's conversion to
// Unicode and the root class, each in a header of its own.
#include "vcl/AnsiString.h"
#include "vcl/CodePage.h"
#include "vcl/TObject.h"
