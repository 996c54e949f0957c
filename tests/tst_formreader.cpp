#include "ProbeForm.h"

#include "vcl/FormReader.h"

#include "TestMain.h"
#include "Widgets.h"

#include <QApplication>

#include <memory>

namespace {

const char ProbeDescription[] = R"(object ProbeForm: TProbeForm
  Caption = 'it''s a probe'
  Font.Style = [fsBold, fsItalic]
  Position = poDesktopCenter
  OnCreate = Button4Click
  object Label1: TLabel
    Left = -3
    Caption = '...'
  end
  object Button1: TButton
    Width = 80
    Height = 25
    OnClick = Button1Click
  end
  object Button2: TButton
    Width = 80
    Height = 25
  end
  object Button3: TButton
  end
  object Button4: TButton
  end
end
)";

// Objects each inside the last, Depth of them, one per line.
QByteArray Nested(int Depth)
{
    QByteArray Text;
    for (int Level = 0; Level < Depth; ++Level)
        Text += "object A: B\n";
    for (int Level = 0; Level < Depth; ++Level)
        Text += "end\n";
    return Text;
}

QByteArray Describe(const char* From, const char* To)
{
    QByteArray Text(ProbeDescription);
    Text.replace(From, To);
    return Text;
}

AnsiString FromBytes(const QByteArray& Bytes)
{
    return AnsiString(Bytes.constData(), static_cast<std::size_t>(Bytes.size()));
}

QByteArray MessageOfReading(const QByteArray& Description)
{
    TProbeForm Form(nullptr);
    try {
        ReadComponent(Form, FromBytes(Description), TProbeForm::Published);
    } catch (const Exception& E) {
        return E.Message.c_str();
    }
    return "read without an error";
}

}  // namespace

class TestFormReader : public QObject {
    Q_OBJECT

private slots:
    void readsEveryKindOfValue()
    {
        const TObjectDescription Root = ParseDescription(ProbeDescription);
        QCOMPARE(QByteArray(Root.Name.c_str()), "ProbeForm");
        QCOMPARE(QByteArray(Root.ClassName.c_str()), "TProbeForm");
        QCOMPARE(Root.Properties.size(), 4u);
        QCOMPARE(QByteArray(Root.Properties[0].Value.AsString().c_str()), "it's a probe");
        QCOMPARE(Root.Properties[1].Value.AsSet().size(), 2u);
        QCOMPARE(QByteArray(Root.Properties[2].Value.AsIdentifier().c_str()), "poDesktopCenter");
        QCOMPARE(Root.Children.size(), 5u);
        QCOMPARE(Root.Children[0].Properties[0].Value.AsInteger(), -3);
        QCOMPARE(Root.Children[0].Line, 6);
    }

    void nestingUpToTheLimitIsRead()
    {
        TObjectDescription Object = ParseDescription(FromBytes(Nested(64)));
        int Depth = 1;
        for (; !Object.Children.empty(); ++Depth)
            Object = TObjectDescription(Object.Children.front());
        QCOMPARE(Depth, 64);
    }

    void faultyText_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QByteArray>("message");
        QTest::newRow("empty") << QByteArray("") << QByteArray("Line 1: expected 'object'");
        QTest::newRow("no colon") << QByteArray("object A B\nend\n")
                                  << QByteArray("Line 1: expected ':' after the object name");
        QTest::newRow("no equals") << QByteArray("object A: B\n  Left 5\nend\n")
                                   << QByteArray("Line 2: expected '=' after the property name");
        QTest::newRow("open string") << QByteArray("object A: B\n  Caption = 'x\nend\n")
                                     << QByteArray("Line 2: unterminated string");
        QTest::newRow("no end") << QByteArray("object A: B\n  Left = 5\n")
                                << QByteArray("Line 3: missing 'end' for object A");
        QTest::newRow("after the end") << QByteArray("object A: B\nend\nobject C: D\nend\n")
                                       << QByteArray("Line 3: unexpected text after the last 'end'");
        QTest::newRow("huge number") << QByteArray("object A: B\n  Left = 99999999999999999999\nend\n")
                                     << QByteArray("Line 2: number too large");
        QTest::newRow("set without commas") << QByteArray("object A: B\n  Font.Style = [fsBold fsItalic]\nend\n")
                                            << QByteArray("Line 2: expected ',' between set members");
        QTest::newRow("two values") << QByteArray("object A: B\n  Left = 5 6\nend\n")
                                    << QByteArray("Line 2: unexpected text at the end of the line");
        QTest::newRow("nested 65 deep") << Nested(65) << QByteArray("Line 65: objects nested more than 64 deep");
        QTest::newRow("nested 16000 deep")
            << Nested(16000) << QByteArray("Line 65: objects nested more than 64 deep");
    }

    void faultyText()
    {
        QFETCH(QByteArray, text);
        QFETCH(QByteArray, message);
        try {
            ParseDescription(FromBytes(text));
            QFAIL("the faulty text was accepted");
        } catch (const EReadError& E) {
            QCOMPARE(QByteArray(E.Message.c_str()), message);
        }
    }

    void faultyDescription_data()
    {
        QTest::addColumn<QByteArray>("description");
        QTest::addColumn<QByteArray>("message");
        const auto Row = [](const char* Name, const char* From, const char* To, const char* Message) {
            QTest::newRow(Name) << Describe(From, To) << QByteArray(Message);
        };
        Row("unknown class", "Button2: TButton", "Button2: TMemo", "Class TMemo not found");
        Row("unknown property", "Left = -3", "Colour = clRed",
            "Error reading Label1.Colour: Property Colour does not exist");
        Row("value of the wrong kind", "Left = -3", "Left = 'left'", "Error reading Label1.Left: Invalid property value");
        Row("unknown value", "poDesktopCenter", "poSomewhere", "Error reading ProbeForm.Position: Invalid property value");
        Row("unknown set member", "fsItalic", "fsWide", "Error reading ProbeForm.Font.Style: Invalid property value");
        Row("unknown member", "Button3: TButton", "Button9: TButton",
            "Error reading Button9: TProbeForm publishes no field Button9");
        Row("unknown handler", "OnClick = Button1Click", "OnClick = Button9Click",
            "Error reading Button1.OnClick: TProbeForm publishes no method Button9Click");
        Row("handler not named", "OnClick = Button1Click", "OnClick = 1",
            "Error reading Button1.OnClick: Invalid property value");
        Row("member of another class", "Label1: TLabel", "Label1: TButton",
            "Error reading Label1: the field Label1 of TProbeForm cannot hold a TButton");
        Row("control missing", "  object Button4: TButton\n  end\n", "",
            "Error reading ProbeForm: no control in the description for the field Button4");
        Row("control twice", "Button4: TButton", "Button3: TButton",
            "Error reading Button3: a component named Button3 already exists");
        Row("description of another form", "ProbeForm: TProbeForm", "ProbeForm: TForm1",
            "Error reading ProbeForm: the description is of class TForm1, not TProbeForm");
        Row("control inside a control", "  object Button4: TButton\n  end\n",
            "  object Button4: TButton\n    object Label1: TLabel\n    end\n  end\n",
            "Error reading Button4: a TButton cannot hold other controls");
        Row("negative tab order", "OnClick = Button1Click", "TabOrder = -1",
            "Error reading Button1.TabOrder: Invalid property value");
        Row("tab order of a label", "Left = -3", "TabOrder = 0",
            "Error reading Label1.TabOrder: Property TabOrder does not exist");
        Row("faulty text", "Left = -3", "Left -3", "Line 7: expected '=' after the property name");
    }

    void faultyDescription()
    {
        QFETCH(QByteArray, description);
        QFETCH(QByteArray, message);
        QCOMPARE(MessageOfReading(description), message);
    }

    void bindsMembersAndHandlersByName()
    {
        TProbeForm Form(nullptr);
        ReadComponent(Form, ProbeDescription, TProbeForm::Published);
        QVERIFY(Form.Label1 && Form.Button1 && Form.Button2 && Form.Button3 && Form.Button4);
        QCOMPARE(QByteArray(Form.Button3->Name().c_str()), "Button3");
        QTest::mouseClick(WidgetOf(Form.Button1), Qt::LeftButton);
        QCOMPARE(Form.Clicks, std::vector<std::string>{"Button1"});
        // Button2 binds no handler: a click does nothing.
        QTest::mouseClick(WidgetOf(Form.Button2), Qt::LeftButton);
        QCOMPARE(Form.Clicks.size(), 1u);
        // Only loading fires OnCreate, once the reading is done.
        QVERIFY(Form.OnCreate);
        QCOMPARE(WidgetOf(&Form)->windowTitle(), QString("it's a probe"));
    }

    void appearanceReachesTheWidgets()
    {
        TProbeForm Form(nullptr);
        ReadComponent(Form,
                      FromBytes(Describe("Font.Style = [fsBold, fsItalic]", "Color = clWindowText\n  Font.Name = 'Courier'\n"
                                                                            "  Font.Style = [fsBold]\n  Font.Height = -15")),
                      TProbeForm::Published);
        QWidget* Window = WidgetOf(&Form);
        QCOMPARE(Window->palette().color(QPalette::Window), QApplication::palette().color(QPalette::WindowText));
        QVERIFY(Window->autoFillBackground());
        // The controls draw in the form's font.
        const QFont Shown = WidgetOf(Form.Button1)->font();
        QCOMPARE(Shown.family(), QString("Courier"));
        QVERIFY(Shown.bold());
        QVERIFY(!Shown.italic());
        QCOMPARE(Shown.pixelSize(), 15);
    }

    // Tab order apart from the order of creation: Button2, Button4,
    // Button1, Button3; the first of them has the focus when the form shows.
    void tabOrderAndFirstFocusFollowTheDescription()
    {
        const QByteArray Description = Describe("    OnClick = Button1Click\n", "    TabOrder = 2\n")
                                           .replace("  object Button2: TButton\n", "  object Button2: TButton\n    TabOrder = 0\n")
                                           .replace("  object Button3: TButton\n", "  object Button3: TButton\n    TabOrder = 3\n")
                                           .replace("  object Button4: TButton\n", "  object Button4: TButton\n    TabOrder = 1\n");
        TProbeForm Form(nullptr);
        ReadComponent(Form, FromBytes(Description), TProbeForm::Published);
        Form.Show();
        QCOMPARE(WidgetOf(&Form)->focusWidget(), WidgetOf(Form.Button2));
        QApplication::setActiveWindow(WidgetOf(&Form));
        QVERIFY(QTest::qWaitForWindowActive(WidgetOf(&Form)));
        QStringList Visited{QApplication::focusWidget()->objectName()};
        for (int Press = 0; Press < 4; ++Press) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            Visited << QApplication::focusWidget()->objectName();
        }
        QCOMPARE(Visited, QStringList({"Button2", "Button4", "Button1", "Button3", "Button2"}));
    }

    void loadsTheDescriptionFromTheResourceOfTheClassName()
    {
        const std::unique_ptr<TProbeForm> Form(NewForm<TProbeForm>(nullptr));
        QCOMPARE(QByteArray(Form->Button4->Caption().c_str()), "four");
    }

    void missingDescriptionNamesTheClass()
    {
        TPublishedTable Undescribed = TProbeForm::Published;
        Undescribed.ClassName = "TUndescribedForm";
        try {
            delete NewForm<TProbeForm>(nullptr, Undescribed);
            QFAIL("a form without a description was created");
        } catch (const EResNotFound& E) {
            QCOMPARE(QByteArray(E.Message.c_str()), "Resource TUndescribedForm not found");
        }
    }
};

VCL_TEST_MAIN(TestFormReader)
#include "tst_formreader.moc"
