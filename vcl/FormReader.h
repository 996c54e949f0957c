#pragma once

// The reading of a window description into a form, apart from finding the
// description among the program's resources.

#include "vcl/Forms.h"

void ReadForm(TForm& Form, const AnsiString& Description, const TPublishedTable& Published);
