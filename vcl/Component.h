#pragma once

// Components and ownership.

#include "vcl/Events.h"
#include "vcl/FormDescription.h"
#include "vcl/System.h"

#include <vector>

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
    TComponent* Components(int Index) { return FComponents.at(static_cast<std::size_t>(Index)); }
    const TComponent* Components(int Index) const { return FComponents.at(static_cast<std::size_t>(Index)); }
    TComponent* FindComponent(const AnsiString& ComponentName);
    const TComponent* FindComponent(const AnsiString& ComponentName) const;

    // The window description's side of a component: each property it
    // names, the component it is nested in, each event it binds, and the
    // end of the reading. ReadProperty answers false for a property the
    // component does not have; FindEvent nullptr for an event.
    virtual bool ReadProperty(const AnsiString& PropertyName, const TPropertyValue& Value);
    virtual void SetParentComponent(TComponent* Parent);
    virtual TNotifyEvent* FindEvent(const AnsiString& EventName);
    virtual void Loaded();

    // Whether a reader is reading the component's description: from its
    // creation (or the reading's start, for the root) until just before
    // Loaded. Set by the reader.
    bool Loading() const { return FLoading; }
    void SetLoading(bool Value) { FLoading = Value; }

protected:
    // Destroys the owned components, newest first.
    void DestroyComponents();

private:
    TComponent* FOwner;
    AnsiString FName;
    std::vector<TComponent*> FComponents;
    bool FLoading = false;
};
