/*
 * Splits one CP949 character off the front of a text, taking a single byte when none can be
 * formed.
 */
#include "vcl/CodePageCharacter.h"

#include "vcl/system/CodePage949.h"

std::size_t NextCharacter(const char* Bytes, std::size_t Length, char16_t& Character)
{
    const unsigned char Byte = static_cast<unsigned char>(Bytes[0]);
    Character = u'\uFFFD';
    if (Byte < 0x80) {
        Character = Byte;
        return 1;
    }
    // A pair needs a second byte within Length.
    if (Byte > 0x80 && Byte < 0xFF && Length > 1 && DecodeCodePage949Character(Bytes, 2, Character))
        return 2;
    return 1;
}
