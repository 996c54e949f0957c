#pragma once

#include <cstddef>
#include <string>

// The platform's 8-bit string: bytes in the system's ANSI code page (CP949
// for this program), with value semantics.
class AnsiString {
public:
    AnsiString() = default;
    AnsiString(const char* Text);
    AnsiString(const char* Bytes, std::size_t Length);

    const char* c_str() const { return Bytes.c_str(); }
    int Length() const { return static_cast<int>(Bytes.size()); }
    bool IsEmpty() const { return Bytes.empty(); }
    AnsiString UpperCase() const;

    // Replaces the text with a printf-style formatting of the arguments.
    // Numbers are always written the C way ("." as decimal point), whatever
    // locale the process runs in.
    AnsiString& sprintf(const char* Format, ...) __attribute__((format(printf, 2, 3)));

    friend AnsiString operator+(const AnsiString& Left, const AnsiString& Right);
    friend bool operator==(const AnsiString& Left, const AnsiString& Right) = default;

private:
    std::string Bytes;
};
