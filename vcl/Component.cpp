/*
 * Ties each component to its owner and supplies inert defaults for the calls a description's
 * reader makes. SetName and FindComponent work on the list that constructors fill and destructors
 * empty.
 */
#include "vcl/Component.h"

#include <algorithm>
#include <utility>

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
    // Names must be unique among one owner's direct components only. They are compared byte for
    // byte, so names differing in case are different.
    if (FOwner && !NewName.IsEmpty()) {
        const TComponent* Existing = std::as_const(*FOwner).FindComponent(NewName);
        if (Existing && Existing != this)
            throw Exception(AnsiString("A component named ") + NewName + " already exists");
    }
    FName = NewName;
}

const TComponent* TComponent::FindComponent(const AnsiString& ComponentName) const
{
    const auto Found = std::find_if(FComponents.begin(), FComponents.end(),
                                    [&](const TComponent* C) { return C->FName == ComponentName; });
    return Found == FComponents.end() ? nullptr : *Found;
}

TComponent* TComponent::FindComponent(const AnsiString& ComponentName)
{
    // FComponents holds non-const pointers, so the cast only takes off the const that the other
    // overload's return type added.
    return const_cast<TComponent*>(std::as_const(*this).FindComponent(ComponentName));
}

bool TComponent::ReadProperty(const AnsiString&, const TPropertyValue&) { return false; }

void TComponent::SetParentComponent(TComponent*) {}

TNotifyEvent* TComponent::FindEvent(const AnsiString&) { return nullptr; }

void TComponent::Loaded() {}

void TComponent::DestroyComponents()
{
    // Each one leaves the list as it goes.
    while (!FComponents.empty())
        delete FComponents.back();
}
