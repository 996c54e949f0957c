#pragma once

#include "vcl/Component.h"

#include <functional>
#include <vector>

// What a component class publishes to its description: its class name,
// which names the description, the components it holds by member name
// and its handlers by method name, in declaration order.
struct TPublishedField {
    AnsiString Name;
    std::function<bool(TComponent& Root, TComponent& Component)> Bind;  // false: not of the field's class
};

struct TPublishedMethod {
    AnsiString Name;
    std::function<TNotifyEvent(TComponent& Root)> Bind;
};

struct TPublishedTable {
    AnsiString ClassName;
    std::vector<TPublishedField> Fields;
    std::vector<TPublishedMethod> Methods;
};

template <class TRootClass, class TFieldClass>
TPublishedField PublishedField(const char* Name, TFieldClass* TRootClass::*Member)
{
    return {Name, [Member](TComponent& Root, TComponent& Component) {
                auto* Typed = dynamic_cast<TFieldClass*>(&Component);
                if (!Typed)
                    return false;
                dynamic_cast<TRootClass&>(Root).*Member = Typed;
                return true;
            }};
}

template <class TRootClass>
TPublishedMethod PublishedMethod(const char* Name, void (TRootClass::*Method)(TObject*))
{
    return {Name, [Method](TComponent& Root) -> TNotifyEvent {
                auto& Typed = dynamic_cast<TRootClass&>(Root);
                return [&Typed, Method](TObject* Sender) { (Typed.*Method)(Sender); };
            }};
}
