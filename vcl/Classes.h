#pragma once

#include "vcl/FormDescription.h"
#include "vcl/SysUtils.h"
#include "vcl/System.h"

#include <functional>
#include <vector>

// An event handler bound to the object that handles it: a form's method
// with the form it belongs to. Sender is the object that raised the event.
using TNotifyEvent = std::function<void(TObject* Sender)>;

class EResNotFound : public Exception {
public:
    using Exception::Exception;
};

// A class name that no unit has registered.
class EClassNotFound : public EReadError {
public:
    using EReadError::EReadError;
};

// A component owns the components created with it as their owner and
// destroys them when it is destroyed itself.
class TComponent : public TObject {
public:
    explicit TComponent(TComponent* AOwner);
    ~TComponent() override;

    TComponent* Owner() const { return FOwner; }
    const AnsiString& Name() const { return FName; }
    void SetName(const AnsiString& NewName);

    int ComponentCount() const { return static_cast<int>(FComponents.size()); }
    TComponent* Components(int Index) const { return FComponents.at(static_cast<std::size_t>(Index)); }
    TComponent* FindComponent(const AnsiString& ComponentName) const;

    // The window description's side of a component: each property it
    // names, the component it is nested in, each event it binds, and the
    // end of the reading. ReadProperty answers false for a property the
    // component does not have; FindEvent nullptr for an event.
    virtual bool ReadProperty(const AnsiString& PropertyName, const TPropertyValue& Value);
    virtual void SetParentComponent(TComponent* Parent);
    virtual TNotifyEvent* FindEvent(const AnsiString& EventName);
    virtual void Loaded();

protected:
    void DestroyComponents();

private:
    TComponent* FOwner;
    AnsiString FName;
    std::vector<TComponent*> FComponents;
};

// The classes a description may name, each registered by the unit that
// defines it.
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

// Where an exception that escaped an event handler goes: the application
// object installs its handling here, so that nothing a handler throws
// passes into the window system's event dispatch.
extern void (*ApplicationHandleException)(Exception& E);

// Whether the application has ended its run: the window system's input
// still queued by then belongs to windows that are gone, so no handler
// runs for it.
extern bool (*ApplicationTerminated)();

// Runs a handler on behalf of the window system, unless the application
// has ended its run. An Exception reaches the
// handling above as it is, a standard exception with its what(), anything
// else as an Exception with an empty message.
void DispatchEvent(const TNotifyEvent& Event, TObject* Sender);
