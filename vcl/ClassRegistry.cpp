#include "vcl/ClassRegistry.h"

#include <map>
#include <string>

namespace {

std::map<std::string, TComponentFactory>& ClassRegistry()
{
    // Built on first use: units register from their static initialisers,
    // in an order nobody controls.
    static std::map<std::string, TComponentFactory> Registry;
    return Registry;
}

}  // namespace

void RegisterClass(const AnsiString& ClassName, TComponentFactory Create)
{
    ClassRegistry()[ClassName.c_str()] = Create;
}

TComponent& CreateComponent(const AnsiString& ClassName, TComponent* Owner)
{
    const auto Found = ClassRegistry().find(ClassName.c_str());
    if (Found == ClassRegistry().end())
        throw EClassNotFound(AnsiString("Class ") + ClassName + " not found");
    return *Found->second(Owner);
}
