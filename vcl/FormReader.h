#pragma once

// The reading of a description into a component and the components it
// owns: each one created through the class registry, its properties set,
// bound to the root's published field of its name and its events to the
// root's published methods, then told that the reading is done.

#include "vcl/Published.h"

// The resource a form's description is read from is not in the program.
class EResNotFound : public Exception {
public:
    using Exception::Exception;
};

// Anything in the description that the root or its components do not
// know raises EReadError naming it.
void ReadComponent(TComponent& Root, const AnsiString& Description, const TPublishedTable& Published);

// The same, from the resource the program carries under the class's name
// in capitals; EResNotFound when there is none.
void ReadComponentResource(TComponent& Root, const TPublishedTable& Published);
