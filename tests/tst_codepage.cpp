// The CP949 text the program shows, converted to Unicode by the system's
// own converter (iconv on Linux, Windows' code page table on Windows): the
// same characters on both, a bad byte one replacement character.

#include "tests/support/PlainTest.h"

#include "vcl/CodePage.h"

#include <cstdint>
#include <string>
#include <type_traits>

namespace {

// The code units of a text in hexadecimal, for a message.
template <class String>
std::string Listed(const String& Text, const char* Format)
{
    std::string List = "[";
    for (const auto Unit : Text) {
        if (List.size() > 1)
            List += ' ';
        List += ::Text(Format, static_cast<unsigned>(static_cast<std::make_unsigned_t<decltype(Unit)>>(Unit)));
    }
    return List + "]";
}

}  // namespace

int main()
{
    struct Row {
        const char* Name;
        std::string Cp949;
        std::u16string Utf16;
        std::string Utf8;
    };
    const Row Rows[] = {
        {"the sentence", "\xb0\xc9\xb8\xb0\xbd\xc3\xb0\xa3\xc0\xba 1.00000012 \xc3\xca \xc0\xd4\xb4\xcf\xb4\xd9.",
         u"걸린시간은 1.00000012 초 입니다.", "걸린시간은 1.00000012 초 입니다."},
        {"plain ASCII", "Form1 ~\x7f", u"Form1 ~\x7f", "Form1 ~\x7f"},
        {"an empty text", "", u"", ""},
        // Beyond the KS X 1001 rows: the code page's extended Hangul.
        {"extended Hangul", "\x81\x41\xc6\x52", u"갂힣", "갂힣"},
        {"0x80 starts nothing", "a\x80z", u"a\uFFFDz", "a\xef\xbf\xbdz"},
        {"0xFF starts nothing", "a\xffz", u"a\uFFFDz", "a\xef\xbf\xbdz"},
        {"a lead byte cut short at the end", "a\xb0", u"a\uFFFD", "a\xef\xbf\xbd"},
        {"a lead byte before a space keeps the space", "\xb0 \xb0\xa1", u"\uFFFD 가", "\xef\xbf\xbd 가"},
        {"a lead byte before ASCII keeps it", "\xa1\x30", u"\uFFFD" "0", "\xef\xbf\xbd" "0"},
        // The bad lead's second byte is read again, here as a lead itself.
        {"a user-defined row is not mapped", "\xc9\xa1 ", u"\uFFFD\uFFFD ", "\xef\xbf\xbd\xef\xbf\xbd "},
        // glibc takes both bytes of this bad pair before it says so.
        {"a bad pair is two bad bytes", "\xa2\xe8 ", u"\uFFFD\uFFFD ", "\xef\xbf\xbd\xef\xbf\xbd "},
        {"two bad bytes, two replacements", "\x80\xff", u"\uFFFD\uFFFD", "\xef\xbf\xbd\xef\xbf\xbd"},
    };
    for (const Row& Row : Rows)
        Case(Row.Name, [&Row] {
            const AnsiString Text(Row.Cp949.data(), Row.Cp949.size());
            const std::u16string Utf16 = UTF16Encode(Text);
            if (Utf16 != Row.Utf16)
                return "UTF-16 " + Listed(Utf16, "%04X") + ", not " + Listed(Row.Utf16, "%04X");
            const std::string Utf8 = UTF8Encode(Text);
            if (Utf8 != Row.Utf8)
                return "UTF-8 " + Listed(Utf8, "%02X") + ", not " + Listed(Row.Utf8, "%02X");
            return std::string();
        });

    // Every pair of bytes with a high first byte, each on its own: a digest
    // of what glibc's iconv makes of them, so that Windows' table, asked
    // with the rules above, is seen to give the same characters for the
    // whole code page (without them, the 188 user-defined pairs differ).
    Case("every pair of bytes reads as iconv reads it", [] {
        std::uint64_t Digest = 0xcbf29ce484222325;  // FNV-1a
        const auto Mix = [&Digest](char16_t Unit) {
            for (const int Shift : {0, 8}) {
                Digest ^= static_cast<std::uint64_t>(Unit >> Shift & 0xFF);
                Digest *= 0x100000001b3;
            }
        };
        for (int First = 0x80; First <= 0xFF; ++First)
            for (int Second = 0; Second <= 0xFF; ++Second) {
                const char Pair[2] = {static_cast<char>(First), static_cast<char>(Second)};
                for (const char16_t Unit : UTF16Encode(AnsiString(Pair, 2)))
                    Mix(Unit);
                Mix(0xFFFF);  // the end of one pair's characters
            }
        constexpr std::uint64_t Expected = 0x5006ae87e6301c3d;
        return Digest == Expected ? std::string() : Text("digest %016llx", static_cast<unsigned long long>(Digest));
    });

    // Upper case changes the letters a reader sees, never a byte of a
    // pair: the second byte of "\x81\x61" (갵) is the letter a's.
    struct CaseRow {
        const char* Name;
        std::string Text, Upper;
    };
    const CaseRow CaseRows[] = {
        {"a form's class name", "TForm1_abz{`", "TFORM1_ABZ{`"},
        {"a pair whose second byte is a letter", "\x81\x61" "b\xc6\x52", "\x81\x61" "B\xc6\x52"},
        {"a pair after a pair", "\xb0\xa1\x81\x7a", "\xb0\xa1\x81\x7a"},
        // Where the code page has no pair, the letter reads as itself.
        {"a lead byte before a letter it does not pair with", "\xfez", "\xfeZ"},
        {"a lead byte cut short at the end", "a\x81", "A\x81"},
    };
    for (const CaseRow& Row : CaseRows)
        Case("upper case: " + std::string(Row.Name), [&Row] {
            const AnsiString Upper = AnsiString(Row.Text.data(), Row.Text.size()).UpperCase();
            const std::string Bytes(Upper.c_str(), static_cast<std::size_t>(Upper.Length()));
            return Bytes == Row.Upper ? std::string() : Listed(Bytes, "%02X") + ", not " + Listed(Row.Upper, "%02X");
        });

    return Finish();
}
