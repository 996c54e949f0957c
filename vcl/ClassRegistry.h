#pragma once

// The classes a description may name, each registered by the unit that
// defines it.

#include "vcl/Component.h"

// A class name that no unit has registered.
class EClassNotFound : public EReadError {
public:
    using EReadError::EReadError;
};

using TComponentFactory = TComponent* (*)(TComponent* Owner);
void RegisterClass(const AnsiString& ClassName, TComponentFactory Create);
// A new component of the class registered under the name, owned by Owner;
// EClassNotFound when no unit registered it.
TComponent& CreateComponent(const AnsiString& ClassName, TComponent* Owner);

template <class TComponentClass>
struct TClassRegistration {
    explicit TClassRegistration(const char* ClassName)
    {
        RegisterClass(ClassName, [](TComponent* Owner) -> TComponent* { return new TComponentClass(Owner); });
    }
};
