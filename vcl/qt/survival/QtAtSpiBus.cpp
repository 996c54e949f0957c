#include "vcl/qt/survival/QtAtSpiBus.h"

#include <QAccessible>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <QPointer>
#include <QWidget>

#include <algorithm>

namespace {

// The connection Qt's bridge opens to the accessibility bus, by the name
// it gives it, and where it puts its objects there: the accessible
// objects under one path, each named by its QAccessible id, the
// application at "root"; the bridge itself at the device event
// controller's path.
const QString BusName = QStringLiteral("a11y");
const QString ObjectsPath = QStringLiteral("/org/a11y/atspi/accessible");
const QString BridgePath = QStringLiteral("/org/a11y/atspi/registry/deviceeventcontroller");

const char Accessible[] = "org.a11y.atspi.Accessible";
const char Application[] = "org.a11y.atspi.Application";
const char Component[] = "org.a11y.atspi.Component";
const char Action[] = "org.a11y.atspi.Action";
const char Text[] = "org.a11y.atspi.Text";
const char Properties[] = "org.freedesktop.DBus.Properties";
const char Introspectable[] = "org.freedesktop.DBus.Introspectable";

// Every call the window's objects take, with the types of its arguments.
// The window has no editable text, value or table: calls on those go no
// further (the bridge would edit a label's text, or make a string as long
// as the caller asks).
struct TCall {
    const char* Interface;
    const char* Member;
    const char* Arguments;
};

constexpr TCall Calls[] = {
    {Accessible, "GetChildAtIndex", "i"}, {Accessible, "GetChildren", ""}, {Accessible, "GetIndexInParent", ""},
    {Accessible, "GetRelationSet", ""}, {Accessible, "GetRole", ""}, {Accessible, "GetRoleName", ""},
    {Accessible, "GetLocalizedRoleName", ""}, {Accessible, "GetState", ""}, {Accessible, "GetAttributes", ""},
    {Accessible, "GetApplication", ""}, {Accessible, "GetInterfaces", ""},
    {Application, "GetLocale", "u"},
    {Component, "Contains", "iiu"}, {Component, "GetAccessibleAtPoint", "iiu"}, {Component, "GetExtents", "u"},
    {Component, "GetPosition", "u"}, {Component, "GetSize", ""}, {Component, "GetLayer", ""},
    {Component, "GetMDIZOrder", ""}, {Component, "GrabFocus", ""}, {Component, "GetAlpha", ""},
    {Component, "SetExtents", "iiiiu"}, {Component, "SetPosition", "iiu"}, {Component, "SetSize", "ii"},
    {Action, "GetActions", ""}, {Action, "DoAction", "i"}, {Action, "GetName", "i"}, {Action, "GetDescription", "i"},
    {Action, "GetKeyBinding", "i"},
    {Text, "GetText", "ii"}, {Text, "GetTextBeforeOffset", "iu"}, {Text, "GetTextAtOffset", "iu"},
    {Text, "GetTextAfterOffset", "iu"}, {Text, "GetCharacterAtOffset", "i"}, {Text, "GetCharacterExtents", "iu"},
    {Text, "GetRangeExtents", "iiu"}, {Text, "GetOffsetAtPoint", "iiu"}, {Text, "GetBoundedRanges", "iiiiuuu"},
    {Text, "GetAttributeRun", "ib"}, {Text, "GetAttributeValue", "is"}, {Text, "GetAttributes", "i"},
    {Text, "GetDefaultAttributes", ""}, {Text, "GetDefaultAttributeSet", ""}, {Text, "GetNSelections", ""},
    {Text, "GetSelection", "i"}, {Text, "AddSelection", "ii"}, {Text, "RemoveSelection", "i"},
    {Text, "SetSelection", "iii"}, {Text, "SetCaretOffset", "i"},
    {Properties, "Get", "ss"}, {Properties, "Set", "ssv"}, {Introspectable, "Introspect", ""},
};

// The properties a reader may read, and the one it may set. The bridge
// answers a property as the call of its name: one that is no property
// would run a call without its arguments.
struct TProperty {
    const char* Interface;
    const char* Name;
    bool Writable;
};

constexpr TProperty PropertiesTaken[] = {
    {Accessible, "Name", false},         {Accessible, "Description", false}, {Accessible, "Parent", false},
    {Accessible, "ChildCount", false},   {Application, "ToolkitName", false}, {Application, "Version", false},
    {Application, "Id", true},           {Action, "NActions", false},        {Text, "CharacterCount", false},
    {Text, "CaretOffset", false},
};

// Why the call goes no further, as a D-Bus error; none when it may.
QDBusError Refusal(const QDBusMessage& Call)
{
    const QString Interface = Call.interface();
    const QString Member = Call.member();
    const auto Known = std::find_if(std::begin(Calls), std::end(Calls), [&](const TCall& Taken) {
        return Interface == QLatin1String(Taken.Interface) && Member == QLatin1String(Taken.Member);
    });
    if (Known == std::end(Calls))
        return {QDBusError::UnknownMethod, QStringLiteral("No method %1.%2 here").arg(Interface, Member)};
    if (Call.signature() != QLatin1String(Known->Arguments))
        return {QDBusError::InvalidArgs, QStringLiteral("%1.%2 takes \"%3\", not \"%4\"")
                                             .arg(Interface, Member, QLatin1String(Known->Arguments), Call.signature())};
    if (Interface == QLatin1String(Properties)) {
        const QString Of = Call.arguments().at(0).toString();
        const QString Name = Call.arguments().at(1).toString();
        const bool Setting = Member == QLatin1String("Set");
        const bool Taken = std::any_of(std::begin(PropertiesTaken), std::end(PropertiesTaken), [&](const TProperty& P) {
            return Of == QLatin1String(P.Interface) && Name == QLatin1String(P.Name) && (P.Writable || !Setting);
        });
        if (!Taken)
            return {QDBusError::InvalidArgs, QStringLiteral("No property %1.%2 to %3 here")
                                                 .arg(Of, Name, Setting ? QStringLiteral("set") : QStringLiteral("read"))};
    }
    return {};
}

// The text of the object at the path, if it has one.
QAccessibleTextInterface* TextAt(const QString& Path)
{
    if (!Path.startsWith(ObjectsPath + u'/'))
        return nullptr;
    bool Number = false;
    const QAccessible::Id Id = Path.mid(ObjectsPath.size() + 1).toUInt(&Number);
    QAccessibleInterface* Object = Number ? QAccessible::accessibleInterface(Id) : nullptr;
    return Object ? Object->textInterface() : nullptr;
}

// Stands at the path of the bridge's objects and passes on each call they
// take, as the bridge would have got it.
class TBridgeGuard final : public QDBusVirtualObject, public QAccessible::ActivationObserver {
public:
    // Takes the bridge's place on the bus it is connected to, if not yet.
    void Stand()
    {
        QDBusConnection Bus(BusName);
        if (!Bus.isConnected() || Bus.objectRegisteredAt(ObjectsPath) == this)
            return;
        // The bridge put its objects there before the guard came.
        Bus.unregisterObject(ObjectsPath);
        Bus.registerVirtualObject(ObjectsPath, this, QDBusConnection::SubPath);
    }

    void accessibilityActiveChanged(bool Active) override
    {
        if (Active)
            Stand();
    }

    QString introspect(const QString& Path) const override
    {
        QDBusVirtualObject* Objects = Bridge();
        return Objects ? Objects->introspect(Path) : QString();
    }

    bool handleMessage(const QDBusMessage& Call, const QDBusConnection& Connection) override
    {
        const QDBusError Refused = Refusal(Call);
        if (Refused.isValid()) {
            Connection.send(Call.createErrorReply(Refused));
            return true;
        }
        QAccessibleTextInterface* Readable = TextAt(Call.path());
        if (Readable && Call.member() == QLatin1String("GetCharacterAtOffset")) {
            Connection.send(Call.createReply(CodePointAt(*Readable, Call.arguments().at(0).toInt())));
            return true;
        }
        if (Readable && Call.member() == QLatin1String("GetRangeExtents"))
            CutToText(*Readable, Call);
        QDBusVirtualObject* Objects = Bridge();
        return Objects && Objects->handleMessage(Call, Connection);
    }

private:
    mutable QPointer<QDBusVirtualObject> Objects;

    // The bridge's handler of its objects' calls, a child of the bridge.
    QDBusVirtualObject* Bridge() const
    {
        if (!Objects) {
            QObject* Owner = QDBusConnection(BusName).objectRegisteredAt(BridgePath);
            Objects = Owner ? Owner->findChild<QDBusVirtualObject*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
        }
        return Objects;
    }

    // The first code point of the character at Offset; 0 where there is
    // none. (The bridge answers the first byte of its UTF-8.)
    static int CodePointAt(QAccessibleTextInterface& Readable, int Offset)
    {
        int Start = 0, End = 0;
        const QList<uint> Points = Readable.textAtOffset(Offset, QAccessible::CharBoundary, &Start, &End).toUcs4();
        return Points.isEmpty() ? 0 : int(Points.first());
    }

    // The range's ends inside the text, -1 as its end: the bridge steps
    // through every offset between them.
    static void CutToText(QAccessibleTextInterface& Readable, const QDBusMessage& Call)
    {
        QList<QVariant> Arguments = Call.arguments();
        const int Count = Readable.characterCount();
        const int Start = std::clamp(Arguments[0].toInt(), 0, Count);
        const int End = Arguments[1].toInt();
        Arguments[0] = Start;
        Arguments[1] = End == -1 ? Count : std::clamp(End, Start, Count);
        // A copy of a message shares its arguments, and the reply goes to
        // the caller of the one copied.
        QDBusMessage(Call).setArguments(Arguments);
    }
};

TBridgeGuard& Guard()
{
    static TBridgeGuard* Instance = new TBridgeGuard;
    return *Instance;
}

}  // namespace

void GuardAccessibilityBus()
{
    QAccessible::installActivationObserver(&Guard());
    Guard().Stand();
}

void TellDescriptionChanged(QWidget* Control)
{
    QDBusConnection Bus(BusName);
    QAccessibleInterface* Object = QAccessible::queryAccessibleInterface(Control);
    if (!Bus.isConnected() || !Object)
        return;
    QDBusMessage Changed = QDBusMessage::createSignal(ObjectsPath + u'/' + QString::number(QAccessible::uniqueId(Object)),
                                                      QStringLiteral("org.a11y.atspi.Event.Object"),
                                                      QStringLiteral("PropertyChange"));
    Changed << QStringLiteral("accessible-description") << 0 << 0
            << QVariant::fromValue(QDBusVariant(Object->text(QAccessible::Description))) << QVariantMap();
    Bus.send(Changed);
}
