#include "vcl/system/CodePage949.h"

#include <cerrno>
#include <cstring>
#include <iconv.h>
#include <stdexcept>

namespace {

// The C library's converter is small and loads in a moment, where a
// toolkit's full codec library would weigh on every start. This unit lies
// below the exception family, so its failures, which no program can
// provoke, are the standard library's.
class CodePageConverter {
public:
    // Big-endian by name, so that no byte-order mark is written and the
    // units read the same on every processor.
    CodePageConverter() : Handle(iconv_open("UTF-16BE", "CP949"))
    {
        if (Handle == reinterpret_cast<iconv_t>(-1))
            throw std::runtime_error("The code page CP949 is not available");
    }
    ~CodePageConverter() { iconv_close(Handle); }
    CodePageConverter(const CodePageConverter&) = delete;
    CodePageConverter& operator=(const CodePageConverter&) = delete;

    std::u16string Convert(const char* Bytes, std::size_t Length)
    {
        iconv(Handle, nullptr, nullptr, nullptr, nullptr);
        std::u16string Result;
        char* In = const_cast<char*>(Bytes);
        std::size_t InLeft = Length;
        unsigned char Chunk[256];
        while (InLeft > 0) {
            char* Out = reinterpret_cast<char*>(Chunk);
            std::size_t OutLeft = sizeof Chunk;
            const std::size_t Done = iconv(Handle, &In, &InLeft, &Out, &OutLeft);
            const int Error = Done == static_cast<std::size_t>(-1) ? errno : 0;
            const std::size_t Written = sizeof Chunk - OutLeft;
            for (std::size_t Byte = 0; Byte + 1 < Written; Byte += 2)
                Result += static_cast<char16_t>(Chunk[Byte] << 8 | Chunk[Byte + 1]);
            if (Error == EILSEQ || Error == EINVAL) {
                // A byte that starts no character, or a character cut short
                // at the end: one replacement, and go on after it.
                Result += u'\uFFFD';
                ++In;
                --InLeft;
                iconv(Handle, nullptr, nullptr, nullptr, nullptr);
            } else if (Error != 0 && Error != E2BIG) {
                throw std::runtime_error(std::string("Cannot convert text from CP949: ") + std::strerror(Error));
            }
        }
        return Result;
    }

private:
    iconv_t Handle;
};

}  // namespace

std::u16string DecodeCodePage949(const char* Bytes, std::size_t Length)
{
    // One thread only, as everywhere in the program.
    static CodePageConverter Converter;
    return Converter.Convert(Bytes, Length);
}
