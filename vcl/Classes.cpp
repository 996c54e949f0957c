/*
 * Keeps the tree of owned components, creates components by class name and runs event handlers
 * behind a guard. A component enters its owner's list in its constructor and leaves it in its
 * destructor. Factories sit in a map keyed by class name, which RegisterClass fills and
 * CreateComponent searches. DispatchEvent passes what a handler throws to HandleEscaped, which
 * calls the installed hook or, with none, prints the message.
 */
#include "vcl/Classes.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>

void (*ApplicationHandleException)(Exception& E) = nullptr;
bool (*ApplicationTerminated)() = nullptr;

namespace {

std::map<std::string, TComponentFactory>& ClassRegistry()
{
    // Built on first use: units register from their static initialisers,
    // in an order nobody controls.
    static std::map<std::string, TComponentFactory> Registry;
    return Registry;
}

void HandleEscaped(Exception& E)
{
    if (ApplicationHandleException)
        ApplicationHandleException(E);
    else
        std::fprintf(stderr, "%s\n", E.Message.c_str());
}

}  // namespace

TComponent::TComponent(TComponent* AOwner) : FOwner(AOwner)
{
    if (FOwner)
        FOwner->FComponents.push_back(this);
}

TComponent::~TComponent()
{
    // The children go first, while FComponents still exists: each child's destructor erases its
    // own entry from it through FOwner.
    DestroyComponents();
    if (FOwner)
        std::erase(FOwner->FComponents, this);
}

void TComponent::SetName(const AnsiString& NewName)
{
    if (FOwner && !NewName.IsEmpty()) {
        const TComponent* Existing = FOwner->FindComponent(NewName);
        // A component may be given the name it already has. Empty names skip the search, so
        // several siblings may be nameless.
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

bool TComponent::ReadProperty(const AnsiString&, const TPropertyValue&) { return false; }

void TComponent::SetParentComponent(TComponent*) {}

TNotifyEvent* TComponent::FindEvent(const AnsiString&) { return nullptr; }

void TComponent::Loaded() {}

void TComponent::DestroyComponents()
{
    // Newest first, and each one leaves the list as it goes.
    while (!FComponents.empty())
        delete FComponents.back();
}

void RegisterClass(const AnsiString& ClassName, TComponentFactory Create)
{
    // A second registration under the same name replaces the first factory.
    ClassRegistry()[ClassName.c_str()] = Create;
}

TComponent& CreateComponent(const AnsiString& ClassName, TComponent* Owner)
{
    const auto Found = ClassRegistry().find(ClassName.c_str());
    if (Found == ClassRegistry().end())
        throw EClassNotFound(AnsiString("Class ") + ClassName + " not found");
    return *Found->second(Owner);
}

void DispatchEvent(const TNotifyEvent& Event, TObject* Sender)
{
    // The hook is asked at every event, so handlers stop running as soon as it answers true.
    if (!Event || (ApplicationTerminated && ApplicationTerminated()))
        return;
    try {
        Event(Sender);
    } catch (Exception& E) {
        HandleEscaped(E);
    } catch (const std::exception& E) {
        Exception Converted(E.what());
        HandleEscaped(Converted);
    } catch (...) {
        Exception Unknown("");
        HandleEscaped(Unknown);
    }
}
