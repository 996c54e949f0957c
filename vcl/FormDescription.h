#pragma once

#include "vcl/SysUtils.h"

#include <cstdint>
#include <vector>

// A window description that cannot be read as it stands.
class EReadError : public Exception {
public:
    using Exception::Exception;
};

// The text form of a window description:
//
//   object Form1: TForm1
//     Caption = 'Form1'
//     Font.Height = -11
//     object Button1: TButton
//       OnClick = Button1Click
//     end
//   end
//
// Values are integers, quoted strings ('' stands for one quote),
// identifiers (True, False, clBtnFace, handler names) and sets of
// identifiers in brackets.
struct TPropertyValue {
    enum class TKind { Integer, String, Identifier, Set };

    TKind Kind = TKind::Integer;
    std::int64_t Integer = 0;
    AnsiString Text;               // the string, or the identifier
    std::vector<AnsiString> Items;  // the members of a set

    // Each raises EReadError("Invalid property value") for a value of
    // another kind, or an integer that does not fit.
    int AsInteger() const;
    AnsiString AsString() const;
    AnsiString AsIdentifier() const;
    bool AsBoolean() const;
    const std::vector<AnsiString>& AsSet() const;
};

struct TPropertyAssignment {
    AnsiString Name;  // dotted for sub-properties: Font.Height
    TPropertyValue Value;
    int Line = 0;
};

struct TObjectDescription {
    AnsiString Name;
    AnsiString ClassName;
    std::vector<TPropertyAssignment> Properties;
    std::vector<TObjectDescription> Children;
    int Line = 0;
};

// Raises EReadError("Invalid property value"): a property of a known name
// given a value it cannot take.
[[noreturn]] void InvalidPropertyValue();

// Reads one description; a text that does not follow the form above, or
// nests objects more than 64 deep, raises EReadError naming the line.
TObjectDescription ParseDescription(const AnsiString& Text);
