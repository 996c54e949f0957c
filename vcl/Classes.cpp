#include "vcl/Classes.h"

#include <algorithm>

TComponent::TComponent(TComponent* AOwner) : FOwner(AOwner)
{
    if (FOwner)
        FOwner->FComponents.push_back(this);
}

TComponent::~TComponent()
{
    DestroyComponents();
    if (FOwner)
        std::erase(FOwner->FComponents, this);
}

void TComponent::SetName(const AnsiString& NewName)
{
    if (FOwner && !NewName.IsEmpty()) {
        const TComponent* Existing = FOwner->FindComponent(NewName);
        if (Existing && Existing != this)
            throw Exception(AnsiString("A component named ") + NewName + " already exists");
    }
    FName = NewName;
}

TComponent* TComponent::FindComponent(const AnsiString& ComponentName) const
{
    const auto Found = std::find_if(FComponents.begin(), FComponents.end(),
                                    [&](const TComponent* C) { return C->FName == ComponentName; });
    return Found == FComponents.end() ? nullptr : *Found;
}

void TComponent::DestroyComponents()
{
    // Newest first, and each one leaves the list as it goes.
    while (!FComponents.empty())
        delete FComponents.back();
}
