/*
 * Builds a component tree from a description in two passes. ReadComponent parses the whole text,
 * then ComponentReader sets the root's properties and creates each child, filling it and binding
 * it to the root's published field of its name. Once every published field has its control, the
 * second pass ends the loading of the children in description order, then of the root. Nothing is
 * rolled back when a step raises: NewForm and CreateForm destroy the half-read form.
 */
#include "vcl/FormReader.h"

#include "vcl/ClassRegistry.h"
#include "vcl/Resources.h"

#include <algorithm>
#include <memory>
#include <set>
#include <string>

namespace {

// The line of the description comes first, as in the parser's errors.
AnsiString AtLine(int Line, const AnsiString& What) { return AnsiString().sprintf("Line %d: ", Line) + What; }

[[noreturn]] void Fail(int Line, const AnsiString& Where, const AnsiString& What)
{
    throw EReadError(AtLine(Line, AnsiString("Error reading ") + Where + ": " + What));
}

[[noreturn]] void Fail(const TObjectDescription& Object, const AnsiString& What)
{
    Fail(Object.Line, Object.Name, What);
}

// Serves one read: Bound is never cleared, and Root and Published are references that must outlive
// the reader.
class ComponentReader {
public:
    ComponentReader(TComponent& ARoot, const TPublishedTable& APublished) : Root(ARoot), Published(APublished) {}

    void Read(const TObjectDescription& Description)
    {
        if (Description.ClassName != Published.ClassName)
            Fail(Description, AnsiString("the description is of class ") + Description.ClassName + ", not " +
                                       Published.ClassName);
        Root.SetName(Description.Name);
        Root.SetLoading(true);
        // The root goes before its children because a control measures its caption in the form's
        // font, which must be set by then.
        ReadProperties(Root, Description);
        // Kept in the order of Description.Children, so that one index gives both the component
        // and its line.
        std::vector<TComponent*> Children;
        for (const TObjectDescription& Child : Description.Children)
            Children.push_back(&ReadChild(Child));
        // ReadChild refuses a name without a field; this refuses a field without a control, so the
        // two lists match one to one.
        for (const TPublishedField& Field : Published.Fields)
            if (!Bound.count(Field.Name.c_str()))
                Fail(Description, AnsiString("no control in the description for the field ") + Field.Name);
        // A component resolves what it names of the others as it is
        // loaded; what it cannot is an error at its object's line.
        for (std::size_t Index = 0; Index < Children.size(); ++Index) {
            try {
                Children[Index]->SetLoading(false);
                Children[Index]->Loaded();
            } catch (const EReadError& E) {
                throw EReadError(AtLine(Description.Children[Index].Line, E.Message));
            }
        }
        // The root comes last: TForm::Loaded gathers its tab chain from controls that have
        // finished loading.
        Root.SetLoading(false);
        Root.Loaded();
    }

private:
    TComponent& Root;
    const TPublishedTable& Published;
    std::set<std::string> Bound;

    TComponent& ReadChild(const TObjectDescription& Description)
    {
        // The parser accepts deeper nesting, but only the root may hold controls here.
        if (!Description.Children.empty())
            Fail(Description, AnsiString("a ") + Description.ClassName + " cannot hold other controls");
        if (Root.FindComponent(Description.Name))
            Fail(Description, AnsiString("a component named ") + Description.Name + " already exists");
        const auto Field = std::find_if(Published.Fields.begin(), Published.Fields.end(),
                                        [&](const TPublishedField& F) { return F.Name == Description.Name; });
        if (Field == Published.Fields.end())
            Fail(Description, Published.ClassName + " publishes no field " + Description.Name);

        // A pointer, since the reference CreateComponent returns has to outlive the try block.
        TComponent* Created = nullptr;
        try {
            Created = &CreateComponent(Description.ClassName, &Root);
        } catch (const EClassNotFound& E) {
            // Raised again as the same type, so callers can still tell an unknown class from a bad
            // value.
            throw EClassNotFound(AtLine(Description.Line, E.Message));
        }
        TComponent& Child = *Created;
        // Loading stays on until Read's second pass, when the siblings this component may name all
        // exist.
        Child.SetLoading(true);
        Child.SetName(Description.Name);
        Child.SetParentComponent(&Root);
        ReadProperties(Child, Description);
        if (!Field->Bind(Root, Child))
            Fail(Description, AnsiString("the field ") + Field->Name + " of " + Published.ClassName +
                                       " cannot hold a " + Description.ClassName);
        Bound.insert(Field->Name.c_str());
        return Child;
    }

    void ReadProperties(TComponent& Component, const TObjectDescription& Description)
    {
        for (const TPropertyAssignment& Assignment : Description.Properties) {
            const AnsiString Where = Description.Name + "." + Assignment.Name;
            // Events are tried first, so an event's name never reaches ReadProperty.
            if (TNotifyEvent* Event = Component.FindEvent(Assignment.Name)) {
                *Event = Handler(Assignment.Line, Where, Assignment.Value);
                continue;
            }
            bool Known = false;
            try {
                // False means an unknown name, EReadError a known one with a bad value; both are
                // reported at the assignment's line.
                Known = Component.ReadProperty(Assignment.Name, Assignment.Value);
            } catch (const EReadError& E) {
                Fail(Assignment.Line, Where, E.Message);
            }
            if (!Known)
                Fail(Assignment.Line, Where, AnsiString("Property ") + Assignment.Name + " does not exist");
        }
    }

    // The method is looked up in the root's table and bound to the root, even when the event
    // belongs to a child.
    TNotifyEvent Handler(int Line, const AnsiString& Where, const TPropertyValue& Value)
    {
        AnsiString MethodName;
        try {
            MethodName = Value.AsIdentifier();
        } catch (const EReadError& E) {
            Fail(Line, Where, E.Message);
        }
        const auto Method = std::find_if(Published.Methods.begin(), Published.Methods.end(),
                                         [&](const TPublishedMethod& M) { return M.Name == MethodName; });
        if (Method == Published.Methods.end())
            Fail(Line, Where, Published.ClassName + " publishes no method " + MethodName);
        return Method->Bind(Root);
    }
};

}  // namespace

void ReadComponent(TComponent& Root, const AnsiString& Description, const TPublishedTable& Published)
{
    ComponentReader(Root, Published).Read(ParseDescription(Description));
}

void ReadComponentResource(TComponent& Root, const TPublishedTable& Published)
{
    AnsiString Description;
    // TForm1 is looked up as TFORM1, while the error keeps the class name's own case.
    if (!FindResource(Published.ClassName.UpperCase(), Description))
        throw EResNotFound(AnsiString().sprintf("Resource %s not found", Published.ClassName.c_str()));
    ReadComponent(Root, Description, Published);
}
