#pragma once

#include "vcl/SysUtils.h"
#include "vcl/System.h"

#include <functional>
#include <vector>

// An event handler bound to the object that handles it: a form's method
// with the form it belongs to. Sender is the object that raised the event.
using TNotifyEvent = std::function<void(TObject* Sender)>;

// A window description that cannot be read as it stands.
class EReadError : public Exception {
public:
    using Exception::Exception;
};

class EResNotFound : public Exception {
public:
    using Exception::Exception;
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

protected:
    void DestroyComponents();

private:
    TComponent* FOwner;
    AnsiString FName;
    std::vector<TComponent*> FComponents;
};
