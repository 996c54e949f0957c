// The reader of window descriptions, on components of the test's own: the
// reader works on any component, so this is a plain program with no Qt
// and no window system, built wherever the program is. What needs real
// controls (their properties, focus, the resource a form is read from) is
// tested in tst_controls.

#include "tests/support/PlainTest.h"

#include "vcl/Classes.h"

#include <iterator>
#include <string>
#include <vector>

namespace {

// The components loaded, in order.
std::vector<std::string> LoadedLog;

std::string Str(const AnsiString& Text) { return Text.c_str(); }

// A component with a property of each kind a description holds, and one
// event.
class TPart : public TComponent {
public:
    using TComponent::TComponent;

    int Number = 0;
    AnsiString Caption;
    AnsiString Word;
    bool Flag = false;
    std::vector<AnsiString> Items;
    // Kept only so that a case can compare it with the owner; nothing in this class reads it.
    TComponent* ParentComponent = nullptr;
    TNotifyEvent OnPoke;

    // False means the name is unknown, which the faulty descriptions expect as "Property Colour
    // does not exist". A value of the wrong kind is not checked here: the row with Number = 'many'
    // relies on the conversion itself raising.
    bool ReadProperty(const AnsiString& PropertyName, const TPropertyValue& Value) override
    {
        if (PropertyName == "Number")
            Number = Value.AsInteger();
        else if (PropertyName == "Caption")
            Caption = Value.AsString();
        else if (PropertyName == "Word")
            Word = Value.AsIdentifier();
        else if (PropertyName == "Flag")
            Flag = Value.AsBoolean();
        else if (PropertyName == "Items")
            Items = Value.AsSet();
        else
            return false;
        return true;
    }
    void SetParentComponent(TComponent* Parent) override { ParentComponent = Parent; }
    // Hands out the address of the member, so that a handler can be stored into it from outside;
    // null stands for an event this class lacks.
    TNotifyEvent* FindEvent(const AnsiString& EventName) override { return EventName == "OnPoke" ? &OnPoke : nullptr; }
    // The log records names, so a component must have its name before it is told that it is
    // loaded.
    void Loaded() override { LoadedLog.push_back(Str(Name())); }
};

// A registered class that the board's fields cannot hold.
class TStranger : public TComponent {
public:
    using TComponent::TComponent;
};

// Descriptions name their classes as text, so the classes of the parts are registered here, before
// main runs. TBoard needs no entry, as the cases construct the root themselves, and TWidget has
// none, which the "unknown class" row depends on.
const TClassRegistration<TPart> PartClass("TPart");
const TClassRegistration<TStranger> StrangerClass("TStranger");

// The root: two parts, and a handler that logs who raised it.
class TBoard : public TPart {
public:
    using TPart::TPart;

    // Both start null and are filled through the Published table while a description is read.
    TPart* Part1 = nullptr;
    TPart* Part2 = nullptr;
    std::vector<std::string> Pokes;
    // The cast is unchecked, so this may only be raised with a component as the sender.
    void Poked(TObject* Sender) { Pokes.push_back(Str(static_cast<TComponent*>(Sender)->Name())); }

    static const TPublishedTable Published;
};

// Ties the names used in descriptions to the members. The class name counts too: a root declared
// as TTable is refused because it is not TBoard. A field listed here must also appear in the
// description, so adding one makes every description below that lacks it fail.
const TPublishedTable TBoard::Published{
    "TBoard",
    {PublishedField("Part1", &TBoard::Part1), PublishedField("Part2", &TBoard::Part2)},
    {PublishedMethod("Poked", &TBoard::Poked)},
};

// What reading the description into a new board raises, or "read".
std::string MessageOfReading(const char* Description)
{
    // A new board for each call, so that no component or field of one row is left over for the
    // next.
    TBoard Board(nullptr);
    try {
        ReadComponent(Board, Description, TBoard::Published);
    } catch (const Exception& E) {
        return Str(E.Message);
    }
    // No row expects this text, so a faulty description that is accepted fails its case as
    // "raised: read".
    return "read";
}

// Objects each inside the last, Depth of them, one per line.
std::string Nested(int Depth)
{
    std::string Text;
    for (int Level = 0; Level < Depth; ++Level)
        Text += "object A: B\n";
    for (int Level = 0; Level < Depth; ++Level)
        Text += "end\n";
    return Text;
}

AnsiString FromBytes(const std::string& Bytes) { return AnsiString(Bytes.data(), Bytes.size()); }

// Text is a std::string because some rows build theirs at run time; the other two point at
// literals.
struct TFaultRow {
    const char* Name;
    std::string Text;
    const char* Message;
};

// Each a text the parser refuses, and what it says.
const TFaultRow FaultyTexts[] = {
    {"empty", "", "Line 1: expected 'object'"},
    {"no colon", "object A B\nend\n", "Line 1: expected ':' after the object name"},
    {"no equals", "object A: B\n  Left 5\nend\n", "Line 2: expected '=' after the property name"},
    {"open string", "object A: B\n  Caption = 'x\nend\n", "Line 2: unterminated string"},
    {"no end", "object A: B\n  Left = 5\n", "Line 3: missing 'end' for object A"},
    {"after the end", "object A: B\nend\nobject C: D\nend\n", "Line 3: unexpected text after the last 'end'"},
    {"huge number", "object A: B\n  Left = 99999999999999999999\nend\n", "Line 2: number too large"},
    {"set without commas", "object A: B\n  Font.Style = [fsBold fsItalic]\nend\n",
     "Line 2: expected ',' between set members"},
    {"two values", "object A: B\n  Left = 5 6\nend\n", "Line 2: unexpected text at the end of the line"},
    {"nested 65 deep", Nested(65), "Line 65: objects nested more than 64 deep"},
    {"nested 16000 deep", Nested(16000), "Line 65: objects nested more than 64 deep"},
};

// The board's description: Part1 and Part2, parts both.
const char* const BoardLines[] = {
    "object Board: TBoard", "  object Part1: TPart", "  end", "  object Part2: TPart", "  end", "end",
};

// The board's description changed in one place, and what reading it
// raises: from its line At on, Removed lines give way to Inserted (lines
// of their own, or none).
struct TEditRow {
    const char* Name;
    int At;
    int Removed;
    const char* Inserted;
    const char* Message;
};
const TEditRow FaultyDescriptions[] = {
    {"unknown class", 4, 1, "  object Part2: TWidget", "Line 4: Class TWidget not found"},
    {"unknown property", 3, 0, "    Colour = clRed",
     "Line 3: Error reading Part1.Colour: Property Colour does not exist"},
    {"value of the wrong kind", 5, 0, "    Number = 'many'",
     "Line 5: Error reading Part2.Number: Invalid property value"},
    {"unknown property of the root", 2, 0, "  Colour = clRed",
     "Line 2: Error reading Board.Colour: Property Colour does not exist"},
    {"unknown field", 4, 1, "  object Part9: TPart", "Line 4: Error reading Part9: TBoard publishes no field Part9"},
    {"unknown handler", 3, 0, "    OnPoke = Prodded",
     "Line 3: Error reading Part1.OnPoke: TBoard publishes no method Prodded"},
    {"handler not named", 3, 0, "    OnPoke = 1", "Line 3: Error reading Part1.OnPoke: Invalid property value"},
    {"field of another class", 2, 1, "  object Part1: TStranger",
     "Line 2: Error reading Part1: the field Part1 of TBoard cannot hold a TStranger"},
    {"component missing", 4, 2, "", "Line 1: Error reading Board: no control in the description for the field Part2"},
    {"component twice", 4, 0, "  object Part1: TPart\n  end",
     "Line 4: Error reading Part1: a component named Part1 already exists"},
    {"description of another class", 1, 1, "object Board: TTable",
     "Line 1: Error reading Board: the description is of class TTable, not TBoard"},
    {"component inside a component", 5, 0, "    object Part3: TPart\n    end",
     "Line 4: Error reading Part2: a TPart cannot hold other controls"},
    {"faulty text", 3, 0, "    Number -3", "Line 3: expected '=' after the property name"},
};

std::string Edited(const TEditRow& Row)
{
    std::string Text;
    for (int Line = 1; Line <= static_cast<int>(std::size(BoardLines)); ++Line) {
        if (Line == Row.At && *Row.Inserted)
            Text += std::string(Row.Inserted) + "\n";
        if (Line < Row.At || Line >= Row.At + Row.Removed)
            Text += std::string(BoardLines[Line - 1]) + "\n";
    }
    return Text;
}

// What a description gives its components: values, names, owners,
// parents, handlers, and the order they are loaded in.
void ReadingGivesEachComponentItsOwn()
{
    Case("every kind of value reaches its property", [] {
        TBoard Board(nullptr);
        ReadComponent(Board, R"(object Board: TBoard
  Number = -3
  Caption = 'it''s a board'
  Word = Centre
  Flag = True
  Items = [First, Second]
  object Part1: TPart
    Number = 99
  end
  object Part2: TPart
  end
end
)",
                      TBoard::Published);
        if (Board.Number != -3 || Str(Board.Caption) != "it's a board" || Str(Board.Word) != "Centre" ||
            !Board.Flag)
            return Text("read %d, '%s', %s, %d", Board.Number, Board.Caption.c_str(), Board.Word.c_str(), Board.Flag);
        if (Board.Items.size() != 2 || Str(Board.Items[0]) != "First" || Str(Board.Items[1]) != "Second")
            return std::string("the set is not [First, Second]");
        if (!Board.Part1 || Board.Part1->Number != 99)
            return std::string("Part1's Number is not 99");
        return std::string();
    });

    Case("components are bound by name, owned and parented by the root, the parts loaded first, the root last", [] {
        LoadedLog.clear();
        TBoard Board(nullptr);
        ReadComponent(Board, R"(object Board: TBoard
  object Part1: TPart
    OnPoke = Poked
  end
  object Part2: TPart
  end
end
)",
                      TBoard::Published);
        if (Str(Board.Name()) != "Board" || Board.ComponentCount() != 2)
            return std::string("the board is not named, or does not own two components");
        for (const char* Name : {"Part1", "Part2"}) {
            const auto* Part = static_cast<TPart*>(Board.FindComponent(Name));
            if (!Part || Part->Owner() != &Board || Part->ParentComponent != &Board)
                return Text("%s is not the board's", Name);
        }
        if (Board.Part1 != Board.FindComponent("Part1") || Board.Part2 != Board.FindComponent("Part2"))
            return std::string("a field holds another component than the one of its name");
        if (LoadedLog != std::vector<std::string>{"Part1", "Part2", "Board"})
            return std::string("loaded in another order than the parts, then the root");
        // Part2 binds no handler.
        if (Board.Part2->OnPoke)
            return std::string("Part2 has a handler");
        Board.Part1->OnPoke(Board.Part1);
        return Board.Pokes == std::vector<std::string>{"Part1"} ? std::string() : "Part1's handler is not Poked";
    });

    Case("nesting up to the limit is read", [] {
        TObjectDescription Object = ParseDescription(FromBytes(Nested(64)));
        int Depth = 1;
        for (; !Object.Children.empty(); ++Depth)
            Object = TObjectDescription(Object.Children.front());
        return Depth == 64 ? std::string() : Text("%d deep", Depth);
    });
}

void FaultyTextsAreRefused()
{
    for (const TFaultRow& Row : FaultyTexts)
        Case(std::string("faulty text: ") + Row.Name, [&Row] {
            try {
                ParseDescription(FromBytes(Row.Text));
            } catch (const EReadError& E) {
                return Str(E.Message) == Row.Message ? std::string() : "raised: " + Str(E.Message);
            }
            return std::string("accepted");
        });
}

void FaultyDescriptionsAreRefused()
{
    for (const TEditRow& Row : FaultyDescriptions)
        Case(std::string("faulty description: ") + Row.Name, [&Row] {
            const std::string Message = MessageOfReading(Edited(Row).c_str());
            return Message == Row.Message ? std::string() : "raised: " + Message;
        });
}

}  // namespace

int main()
{
    ReadingGivesEachComponentItsOwn();
    FaultyTextsAreRefused();
    FaultyDescriptionsAreRefused();
    return Finish();
}
