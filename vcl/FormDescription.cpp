/*
 * Parses the text of a window description into a tree of objects, properties and values, and
 * checks values as they are fetched. DescriptionParser moves Position through its own copy of the
 * text; ParseObject reads a header, then properties and nested objects up to 'end', calling itself
 * for each child. A mismatch throws EReadError with the current line. Later, the As methods of
 * TPropertyValue refuse a value whose parsed kind is not the one asked for.
 */
#include "vcl/FormDescription.h"

#include <cctype>
#include <limits>
#include <string>

namespace {

bool IsIdentifierStart(char C) { return std::isalpha(static_cast<unsigned char>(C)) || C == '_'; }
bool IsIdentifierPart(char C) { return std::isalnum(static_cast<unsigned char>(C)) || C == '_'; }
bool IsDigit(char C) { return std::isdigit(static_cast<unsigned char>(C)) != 0; }

// Far deeper than any window nests its controls, and shallow enough that
// the parser's recursion stays a small part of any thread's stack.
constexpr int MaximumNesting = 64;

class DescriptionParser {
public:
    explicit DescriptionParser(const AnsiString& Source) : Text(Source.c_str(), static_cast<std::size_t>(Source.Length())) {}

    TObjectDescription ParseWhole()
    {
        SkipBlanks();
        TObjectDescription Root = ParseObject(1);
        SkipBlanks();
        // One root object is the whole text; only blanks may follow it.
        if (Position < Text.size())
            Fail("unexpected text after the last 'end'");
        return Root;
    }

private:
    std::string Text;
    std::size_t Position = 0;
    int Line = 1;

    [[noreturn]] void Fail(const std::string& What) const
    {
        throw EReadError(AnsiString().sprintf("Line %d: %s", Line, What.c_str()));
    }

    bool AtEnd() const { return Position >= Text.size(); }
    // The '\0' given at the end is no blank, digit or identifier character, so the scanning loops
    // stop there without a check of their own.
    char Peek() const { return AtEnd() ? '\0' : Text[Position]; }

    // The one place that steps over a newline, and so the one that counts lines. Passing a newline
    // elsewhere would make the lines in errors and descriptions wrong.
    void SkipBlanks()
    {
        while (!AtEnd() && std::isspace(static_cast<unsigned char>(Peek()))) {
            if (Peek() == '\n')
                ++Line;
            ++Position;
        }
    }

    // Blanks within one line, for the parts of a line that belong together.
    void SkipSpaces()
    {
        while (Peek() == ' ' || Peek() == '\t' || Peek() == '\r')
            ++Position;
    }

    std::string Identifier(const char* Expected)
    {
        if (!IsIdentifierStart(Peek()))
            Fail(std::string("expected ") + Expected);
        const std::size_t Start = Position;
        while (IsIdentifierPart(Peek()))
            ++Position;
        return Text.substr(Start, Position - Start);
    }

    // Reads a name such as Font.Size as one string. No blanks may stand around the dot.
    std::string DottedIdentifier()
    {
        std::string Name = Identifier("a property name");
        while (Peek() == '.') {
            ++Position;
            Name += '.' + Identifier("a sub-property name after '.'");
        }
        return Name;
    }

    // Blanks are allowed on both sides of C, but not a newline, so a value has to begin on the
    // same line as its '='.
    void Expect(char C, const char* Context)
    {
        SkipSpaces();
        if (Peek() != C)
            Fail(std::string("expected '") + C + "' " + Context);
        ++Position;
        SkipSpaces();
    }

    // Leaves the newline unread, for SkipBlanks to count.
    void ExpectLineEnd()
    {
        SkipSpaces();
        if (!AtEnd() && Peek() != '\n')
            Fail("unexpected text at the end of the line");
    }

    TObjectDescription ParseObject(int Depth)
    {
        // The root is at depth 1, so 64 objects inside one another are accepted and the 65th
        // fails.
        if (Depth > MaximumNesting)
            Fail("objects nested more than " + std::to_string(MaximumNesting) + " deep");
        TObjectDescription Object;
        Object.Line = Line;
        if (Identifier("'object'") != "object")
            Fail("expected 'object'");
        SkipSpaces();
        Object.Name = ToAnsi(Identifier("an object name"));
        Expect(':', "after the object name");
        Object.ClassName = ToAnsi(Identifier("a class name"));
        ExpectLineEnd();
        for (;;) {
            SkipBlanks();
            if (AtEnd())
                Fail("missing 'end' for object " + std::string(Object.Name.c_str()));
            // The word has to be read before it is known what follows, so its start is kept and
            // ParseObject or ParseProperty reads it again from there.
            const std::size_t LineStart = Position;
            const std::string Word = Identifier("a property, 'object' or 'end'");
            // Tested first, so no property can be called 'end'. The whole word is compared:
            // 'ending' is still a property name.
            if (Word == "end") {
                ExpectLineEnd();
                return Object;
            }
            // The blank separates a nested object from a property of that name, as in object=1.
            if (Word == "object" && (Peek() == ' ' || Peek() == '\t')) {
                Position = LineStart;
                Object.Children.push_back(ParseObject(Depth + 1));
                continue;
            }
            Position = LineStart;
            Object.Properties.push_back(ParseProperty());
        }
    }

    TPropertyAssignment ParseProperty()
    {
        TPropertyAssignment Assignment;
        Assignment.Line = Line;
        Assignment.Name = ToAnsi(DottedIdentifier());
        Expect('=', "after the property name");
        Assignment.Value = ParseValue();
        ExpectLineEnd();
        return Assignment;
    }

    TPropertyValue ParseValue()
    {
        TPropertyValue Value;
        // The first character alone decides the kind: 'x' in quotes is a String, [a, b] a Set, -12
        // an Integer and a bare True an Identifier.
        const char First = Peek();
        if (First == '\'') {
            Value.Kind = TPropertyValue::TKind::String;
            Value.Text = ToAnsi(QuotedString());
        } else if (First == '[') {
            Value.Kind = TPropertyValue::TKind::Set;
            Value.Items = SetItems();
        } else if (First == '-' || IsDigit(First)) {
            Value.Kind = TPropertyValue::TKind::Integer;
            Value.Integer = Integer();
        } else if (IsIdentifierStart(First)) {
            Value.Kind = TPropertyValue::TKind::Identifier;
            Value.Text = ToAnsi(Identifier("a value"));
        } else {
            Fail("expected a value");
        }
        return Value;
    }

    std::string QuotedString()
    {
        ++Position;  // the opening quote
        std::string Result;
        for (;;) {
            if (AtEnd() || Peek() == '\n')
                Fail("unterminated string");
            const char C = Text[Position++];
            if (C != '\'') {
                Result += C;
            } else if (Peek() == '\'') {
                // A doubled quote stands for one quote and does not end the string: 'It''s' gives
                // It's.
                Result += '\'';
                ++Position;
            } else {
                return Result;
            }
        }
    }

    std::vector<AnsiString> SetItems()
    {
        ++Position;  // the opening bracket
        std::vector<AnsiString> Items;
        SkipSpaces();
        // Only here may the set be empty. After a comma a member must follow, so [a,] fails.
        if (Peek() == ']') {
            ++Position;
            return Items;
        }
        for (;;) {
            Items.push_back(ToAnsi(Identifier("a set member")));
            SkipSpaces();
            if (Peek() == ']') {
                ++Position;
                return Items;
            }
            Expect(',', "between set members");
        }
    }

    std::int64_t Integer()
    {
        const bool Negative = Peek() == '-';
        if (Negative)
            ++Position;
        if (!IsDigit(Peek()))
            Fail("expected digits");
        std::int64_t Magnitude = 0;
        while (IsDigit(Peek())) {
            const int Digit = Text[Position++] - '0';
            // Tested before the multiplication, because signed overflow is undefined. With
            // Magnitude at 922337203685477580, a digit 7 passes and gives the largest 64-bit
            // value, while an 8 fails.
            if (Magnitude > (std::numeric_limits<std::int64_t>::max() - Digit) / 10)
                Fail("number too large");
            Magnitude = Magnitude * 10 + Digit;
        }
        // Refuses digits that run into letters, such as 12px.
        if (IsIdentifierPart(Peek()))
            Fail("expected a number");
        return Negative ? -Magnitude : Magnitude;
    }

    static AnsiString ToAnsi(const std::string& S) { return AnsiString(S.data(), S.size()); }
};

}  // namespace

void InvalidPropertyValue() { throw EReadError("Invalid property value"); }

int TPropertyValue::AsInteger() const
{
    // The parser accepts any 64-bit magnitude, so the range of int is checked here: with a 32-bit
    // int, 2147483648 parses but is refused.
    if (Kind != TKind::Integer || Integer < std::numeric_limits<int>::min() ||
        Integer > std::numeric_limits<int>::max())
        InvalidPropertyValue();
    return static_cast<int>(Integer);
}

AnsiString TPropertyValue::AsString() const
{
    if (Kind != TKind::String)
        InvalidPropertyValue();
    return Text;
}

AnsiString TPropertyValue::AsIdentifier() const
{
    if (Kind != TKind::Identifier)
        InvalidPropertyValue();
    return Text;
}

bool TPropertyValue::AsBoolean() const
{
    // A quoted 'True' is a String and throws here. The spelling must match exactly, so true in
    // lower case is refused below.
    const AnsiString Word = AsIdentifier();
    if (Word == "True")
        return true;
    if (Word == "False")
        return false;
    InvalidPropertyValue();
}

// Returns a reference to this value's own list, so the value must outlive its use.
const std::vector<AnsiString>& TPropertyValue::AsSet() const
{
    if (Kind != TKind::Set)
        InvalidPropertyValue();
    return Items;
}

TObjectDescription ParseDescription(const AnsiString& Text)
{
    return DescriptionParser(Text).ParseWhole();
}
