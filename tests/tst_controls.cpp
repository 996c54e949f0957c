#include "ProbeForm.h"

#include "ErrorBoxes.h"
#include "TestMain.h"
#include "Widgets.h"

#include "vcl/FormReader.h"
#include "vcl/Peers.h"

#include <QApplication>
#include <QPointer>

#include <cstring>
#include <functional>
#include <initializer_list>
#include <memory>
#include <stdexcept>
#include <type_traits>
#include <utility>

// A backend can only call what the class files made guarded.
static_assert(!std::is_constructible_v<TPeerEvent, std::function<void()>>);

namespace {

// A form of a label and three buttons, each case's description the same
// but for the lines it adds.
class TSmallForm : public TForm {
public:
    using TForm::TForm;

    TLabel* Label1 = nullptr;
    TButton* Button1 = nullptr;
    TButton* Button2 = nullptr;
    TButton* Button3 = nullptr;
    std::vector<std::string> Clicks;
    void Button1Click(TObject*) { Clicks.push_back("Button1"); }

    static const TPublishedTable Published;
};

const TPublishedTable TSmallForm::Published{
    "TSmallForm",
    {
        PublishedField("Label1", &TSmallForm::Label1),
        PublishedField("Button1", &TSmallForm::Button1),
        PublishedField("Button2", &TSmallForm::Button2),
        PublishedField("Button3", &TSmallForm::Button3),
    },
    {PublishedMethod("Button1Click", &TSmallForm::Button1Click)},
};

// The small form read from Description.
std::unique_ptr<TSmallForm> SmallForm(const char* Description)
{
    auto Form = std::make_unique<TSmallForm>(nullptr);
    ReadComponent(*Form, Description, TSmallForm::Published);
    return Form;
}

// The small form's description, with lines of their own in the objects
// named (SmallForm, Label1, Button1, ...), each written in its object
// before the objects it holds, in the order given.
QByteArray Described(std::initializer_list<std::pair<const char*, const char*>> Lines)
{
    const auto LinesOf = [&](const char* Object, const char* Indent) {
        QByteArray Text;
        for (const auto& [Named, Line] : Lines)
            if (std::strcmp(Named, Object) == 0)
                Text += QByteArray(Indent) + Line + "\n";
        return Text;
    };
    QByteArray Text = "object SmallForm: TSmallForm\n" + LinesOf("SmallForm", "  ");
    for (const char* Control : {"Label1: TLabel", "Button1: TButton", "Button2: TButton", "Button3: TButton"}) {
        const QByteArray Name = QByteArray(Control).split(':').front();
        Text += QByteArray("  object ") + Control + "\n" + LinesOf(Name.constData(), "    ") + "  end\n";
    }
    return Text + "end\n";
}

// Lines the small form's description may not hold, each in the object
// named, and what reading it raises.
const struct {
    const char* Name;
    const char* Object;
    const char* Line;
    const char* Message;
} FaultyLines[] = {
    {"unknown position", "SmallForm", "Position = poSomewhere",
     "Line 2: Error reading SmallForm.Position: Invalid property value"},
    {"unknown font style", "SmallForm", "Font.Style = [fsBold, fsWide]",
     "Line 2: Error reading SmallForm.Font.Style: Invalid property value"},
    {"negative tab order", "Button1", "TabOrder = -1",
     "Line 5: Error reading Button1.TabOrder: Invalid property value"},
    {"tab order of a label", "Label1", "TabOrder = 0",
     "Line 3: Error reading Label1.TabOrder: Property TabOrder does not exist"},
    {"focus control not there", "Label1", "FocusControl = Button9",
     "Line 2: Error reading Label1.FocusControl: no control named Button9"},
    {"focus control of itself", "Label1", "FocusControl = Label1",
     "Line 2: Error reading Label1.FocusControl: no control named Label1"},
    {"focus control not a name", "Label1", "FocusControl = 'Button1'",
     "Line 3: Error reading Label1.FocusControl: Invalid property value"},
};

}  // namespace

// What the layer's controls do between the class files and the window
// system, seen in the widgets. Some end the application's run, so each
// runs in a process of its own.
class TestControls : public QObject {
    Q_OBJECT

private slots:
    // Each control destroys its own window while its parent's still
    // stands; a parent window that took its children with it would leave
    // each control to a window it no longer has.
    void eachControlDestroysItsOwnWindowFirst()
    {
        auto Form = NewForm<TProbeForm>();
        QPointer<QWidget> Window = WidgetOf(Form.get());
        QStringList Gone;
        for (QWidget* Widget : Window->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            QObject::connect(Widget, &QObject::destroyed, [&, Name = Widget->objectName()] { Gone << Name; });
        QObject::connect(Window, &QObject::destroyed, [&] { Gone << "window"; });
        Form.reset();
        QCOMPARE(Gone, (QStringList{"Button4", "Button3", "Button2", "Button1", "Label1", "window"}));
    }

    // What the form's and the controls' own properties accept.
    void faultyProperty_data()
    {
        QTest::addColumn<QByteArray>("description");
        QTest::addColumn<QByteArray>("message");
        for (const auto& Row : FaultyLines)
            QTest::newRow(Row.Name) << Described({{Row.Object, Row.Line}}) << QByteArray(Row.Message);
    }

    // A label names the control it speaks for, described before or after it.
    void focusControlIsBoundByName()
    {
        const auto Form = SmallForm(Described({{"Label1", "FocusControl = Button2"}}).constData());
        QCOMPARE(Form->Label1->FocusControl(), Form->Button2);
    }

    void faultyProperty()
    {
        QFETCH(QByteArray, description);
        QFETCH(QByteArray, message);
        try {
            SmallForm(description.constData());
            QFAIL("the description was read");
        } catch (const EReadError& E) {
            QCOMPARE(QByteArray(E.Message.c_str()), message);
        }
    }

    void aClickRunsTheHandlerBoundByName()
    {
        const auto Form = SmallForm(Described({{"SmallForm", "Caption = 'it''s small'"},
                                               {"Button1", "Width = 80"},
                                               {"Button1", "Height = 25"},
                                               {"Button1", "OnClick = Button1Click"},
                                               {"Button2", "Width = 80"},
                                               {"Button2", "Height = 25"}})
                                        .constData());
        QCOMPARE(WidgetOf(Form.get())->windowTitle(), QString("it's small"));
        QTest::mouseClick(WidgetOf(Form->Button1), Qt::LeftButton);
        QCOMPARE(Form->Clicks, std::vector<std::string>{"Button1"});
        // Button2 binds no handler: a click does nothing.
        QTest::mouseClick(WidgetOf(Form->Button2), Qt::LeftButton);
        QCOMPARE(Form->Clicks.size(), 1u);
    }

    void aFormIsReadFromTheResourceOfItsClassName()
    {
        const auto Form = NewForm<TProbeForm>();
        QCOMPARE(QByteArray(Form->Button4->Caption().c_str()), "four");
    }

    void aMissingDescriptionNamesTheClass()
    {
        TPublishedTable Undescribed = TProbeForm::Published;
        Undescribed.ClassName = "TUndescribedForm";
        try {
            NewForm<TProbeForm>(Undescribed);
            QFAIL("a form without a description was created");
        } catch (const EResNotFound& E) {
            QCOMPARE(QByteArray(E.Message.c_str()), "Resource TUndescribedForm not found");
        }
    }

    void anExceptionFromTheWindowSystemsCallIsShown()
    {
        TErrorBoxes Boxes;
        const TPeerEvent Event = GuardedEvent([] { throw Exception("From a callback"); });
        Event();
        QCOMPARE(Boxes.Seen.size(), 1);
        QCOMPARE(Boxes.Seen[0].Text, QString("From a callback."));
    }

    void aFailingErrorHandlingStaysInTheGuard()
    {
        // The application's handling fails in turn (an error box that
        // cannot be opened): that must not pass into the window system.
        static bool Handled = false;
        const TApplicationHooks Installed = *ApplicationHooks();
        TApplicationHooks Failing = Installed;
        Failing.HandleException = [](Exception&) {
            Handled = true;
            throw std::runtime_error("the error box cannot be opened");
        };
        InstallApplicationHooks(Failing);
        const TPeerEvent Event = GuardedEvent([] { throw Exception("From a callback"); });
        bool Escaped = false;
        try {
            Event();
        } catch (...) {
            Escaped = true;
        }
        InstallApplicationHooks(Installed);
        QVERIFY(Handled);
        QVERIFY(!Escaped);
    }

    void nothingRunsOnceTheRunHasEnded()
    {
        bool Ran = false;
        const TPeerEvent Event = GuardedEvent([&] { Ran = true; });
        Event();
        QVERIFY(Ran);
        Ran = false;
        Application->Terminate();
        Event();
        QVERIFY(!Ran);
    }
};

VCL_TEST_MAIN_EACH_APART(TestControls)
#include "tst_controls.moc"
