#include "vcl/system/CodePage949.h"

#include <iconv.h>
#include <stdexcept>

namespace {

// The C library's converter is small and loads in a moment, where a
// toolkit's full codec library would weigh on every start. This unit lies
// below the exception family, so its failure, which no program can
// provoke, is the standard library's.
class CodePageConverter {
public:
    // Big-endian by name, so that no byte-order mark is written and the
    // unit reads the same on every processor.
    CodePageConverter() : Handle(iconv_open("UTF-16BE", "CP949"))
    {
        if (Handle == reinterpret_cast<iconv_t>(-1))
            throw std::runtime_error("The code page CP949 is not available");
    }
    ~CodePageConverter() { iconv_close(Handle); }
    CodePageConverter(const CodePageConverter&) = delete;
    CodePageConverter& operator=(const CodePageConverter&) = delete;

    // One character at a time: on some bad pairs (0xA2 0xE8) glibc reports
    // the error only after taking both bytes, so where a bad sequence began
    // cannot be read from a longer conversion.
    bool Convert(const char* Bytes, std::size_t Length, char16_t& Character)
    {
        iconv(Handle, nullptr, nullptr, nullptr, nullptr);
        char* In = const_cast<char*>(Bytes);
        std::size_t InLeft = Length;
        unsigned char Unit[4];
        char* Out = reinterpret_cast<char*>(Unit);
        std::size_t OutLeft = sizeof Unit;
        if (iconv(Handle, &In, &InLeft, &Out, &OutLeft) == static_cast<std::size_t>(-1) || InLeft != 0 ||
            sizeof Unit - OutLeft != 2)
            return false;
        Character = static_cast<char16_t>(Unit[0] << 8 | Unit[1]);
        return true;
    }

private:
    iconv_t Handle;
};

}  // namespace

bool DecodeCodePage949Character(const char* Bytes, std::size_t Length, char16_t& Character)
{
    // One thread only, as everywhere in the program.
    static CodePageConverter Converter;
    return Converter.Convert(Bytes, Length, Character);
}
