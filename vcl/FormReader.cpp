#include "vcl/FormReader.h"

#include "vcl/QtPeer.h"
#include "vcl/StdCtrls.h"

#include <QFile>

#include <algorithm>
#include <set>
#include <string>

namespace {

// A new control of the class named, owned by the form.
TControl& NewControl(const AnsiString& ClassName, TForm& Owner)
{
    if (ClassName == "TLabel")
        return *new TLabel(&Owner);
    if (ClassName == "TButton")
        return *new TButton(&Owner);
    throw EReadError(AnsiString("Class ") + ClassName + " not found");
}

[[noreturn]] void Fail(const AnsiString& Where, const AnsiString& What)
{
    throw EReadError(AnsiString("Error reading ") + Where + ": " + What);
}

class FormReader {
public:
    FormReader(TForm& AForm, const TPublishedTable& APublished) : Form(AForm), Published(APublished) {}

    void Read(const TObjectDescription& Root)
    {
        if (Root.ClassName != Published.ClassName)
            Fail(Root.Name, AnsiString("the description is of class ") + Root.ClassName + ", not " +
                                Published.ClassName);
        Form.SetName(Root.Name);
        ReadProperties(Form, Root);
        std::vector<TControl*> Controls;
        for (const TObjectDescription& Child : Root.Children)
            Controls.push_back(&ReadControl(Child));
        for (const TPublishedField& Field : Published.Fields)
            if (!Bound.count(Field.Name.c_str()))
                Fail(Root.Name, AnsiString("no control in the description for the field ") + Field.Name);
        for (TControl* Control : Controls)
            Control->Loaded();
        Form.Loaded();
    }

private:
    TForm& Form;
    const TPublishedTable& Published;
    std::set<std::string> Bound;

    TControl& ReadControl(const TObjectDescription& Description)
    {
        if (!Description.Children.empty())
            Fail(Description.Name, AnsiString("a ") + Description.ClassName + " cannot hold other controls");
        if (Form.FindComponent(Description.Name))
            Fail(Description.Name, AnsiString("a component named ") + Description.Name + " already exists");
        const auto Field = std::find_if(Published.Fields.begin(), Published.Fields.end(),
                                        [&](const TPublishedField& F) { return F.Name == Description.Name; });
        if (Field == Published.Fields.end())
            Fail(Description.Name, Published.ClassName + " publishes no field " + Description.Name);

        TControl& Control = NewControl(Description.ClassName, Form);
        Control.SetName(Description.Name);
        Control.SetParent(&Form);
        ReadProperties(Control, Description);
        if (!Field->Bind(Form, Control))
            Fail(Description.Name, AnsiString("the field ") + Field->Name + " of " + Published.ClassName +
                                       " cannot hold a " + Description.ClassName);
        Bound.insert(Field->Name.c_str());
        return Control;
    }

    void ReadProperties(TControl& Control, const TObjectDescription& Description)
    {
        for (const TPropertyAssignment& Assignment : Description.Properties) {
            const AnsiString Where = Description.Name + "." + Assignment.Name;
            if (TNotifyEvent* Event = Control.FindEvent(Assignment.Name)) {
                *Event = Handler(Where, Assignment.Value);
                continue;
            }
            bool Known = false;
            try {
                Known = Control.ReadProperty(Assignment.Name, Assignment.Value);
            } catch (const EReadError& E) {
                Fail(Where, E.Message);
            }
            if (!Known)
                Fail(Where, AnsiString("Property ") + Assignment.Name + " does not exist");
        }
    }

    TNotifyEvent Handler(const AnsiString& Where, const TPropertyValue& Value)
    {
        AnsiString MethodName;
        try {
            MethodName = Value.AsIdentifier();
        } catch (const EReadError& E) {
            Fail(Where, E.Message);
        }
        const auto Method = std::find_if(Published.Methods.begin(), Published.Methods.end(),
                                         [&](const TPublishedMethod& M) { return M.Name == MethodName; });
        if (Method == Published.Methods.end())
            Fail(Where, Published.ClassName + " publishes no method " + MethodName);
        return Method->Bind(Form);
    }
};

}  // namespace

void ReadForm(TForm& Form, const AnsiString& Description, const TPublishedTable& Published)
{
    FormReader(Form, Published).Read(ParseDescription(Description));
}

void LoadForm(TForm& Form, const TPublishedTable& Published)
{
    // Only the program's own resources: a description is never looked up
    // on disk.
    const AnsiString ResourceName = Published.ClassName.UpperCase();
    QFile Resource(QStringLiteral(":/forms/") + ToQString(ResourceName));
    if (!Resource.open(QIODevice::ReadOnly))
        throw EResNotFound(AnsiString().sprintf("Resource %s not found", Published.ClassName.c_str()));
    const QByteArray Bytes = Resource.readAll();
    ReadForm(Form, AnsiString(Bytes.constData(), static_cast<std::size_t>(Bytes.size())), Published);
    Form.DoCreate();
}
