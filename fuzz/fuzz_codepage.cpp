// The CP949 conversion on any bytes: both encodings give well-formed
// Unicode of the same characters, at most one per byte, whatever the text.

#include "vcl/CodePage.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

// The characters of well-formed UTF-8, or -1 where it is not.
long CharactersOfUtf8(const std::string& Text)
{
    long Count = 0;
    for (std::size_t Index = 0; Index < Text.size(); ++Count) {
        const auto Lead = static_cast<unsigned char>(Text[Index]);
        const std::size_t Length = Lead < 0x80 ? 1 : (Lead >> 5) == 0x6 ? 2 : (Lead >> 4) == 0xe ? 3 : (Lead >> 3) == 0x1e ? 4 : 0;
        if (Length == 0 || Index + Length > Text.size())
            return -1;
        for (std::size_t Next = 1; Next < Length; ++Next)
            if ((static_cast<unsigned char>(Text[Index + Next]) >> 6) != 0x2)
                return -1;
        Index += Length;
    }
    return Count;
}

// The characters of well-formed UTF-16, or -1 where it is not.
long CharactersOfUtf16(const std::u16string& Text)
{
    long Count = 0;
    for (std::size_t Index = 0; Index < Text.size(); ++Count) {
        const char16_t Unit = Text[Index];
        if (Unit >= 0xdc00 && Unit < 0xe000)
            return -1;
        if (Unit >= 0xd800 && Unit < 0xdc00) {
            if (Index + 1 >= Text.size() || Text[Index + 1] < 0xdc00 || Text[Index + 1] >= 0xe000)
                return -1;
            ++Index;
        }
        ++Index;
    }
    return Count;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size)
{
    const AnsiString Text(reinterpret_cast<const char*>(Data), Size);
    const long Utf8 = CharactersOfUtf8(UTF8Encode(Text));
    const long Utf16 = CharactersOfUtf16(UTF16Encode(Text));
    if (Utf8 < 0 || Utf16 < 0 || Utf8 != Utf16 || Utf8 > static_cast<long>(Size))
        std::abort();
    return 0;
}
