/*
 * Small predicates that slot conditions call through a plain function pointer, each taking the
 * address of a slot's value. They share two readers, one for a whole 32-bit word and one for a
 * single byte, and keep no state.
 */
#include "plugins/wavor4/condition_tests.h"

#include <string.h>

PLUGIN_BEGIN

namespace {

unsigned int word(const void* value)
{
    unsigned int v;
    // Copying the bytes avoids any alignment demand on the address, but four readable bytes must
    // be there; null is not handled.
    memcpy(&v, value, 4);
    return v;
}

unsigned char firstByte(const void* value) { return *static_cast<const unsigned char*>(value); }

const unsigned int UNSET = 0xFFFFFFFFu;

} // namespace

bool isZero(const void* value) { return word(value) == 0; }
bool isOne(const void* value) { return word(value) == 1; }
bool isTwo(const void* value) { return word(value) == 2; }
bool isThree(const void* value) { return word(value) == 3; }
bool isFour(const void* value) { return word(value) == 4; }
bool isSeven(const void* value) { return word(value) == 7; }
bool isNine(const void* value) { return word(value) == 9; }
bool isWireless(const void* value) { return word(value) == 35; }
// Unsigned wraparound makes one comparison enough: 0 becomes 0xFFFFFFFF and fails, 1 and 2 become
// 0 and 1 and pass, 3 becomes 2 and fails.
bool isOneOrTwo(const void* value) { return word(value) - 1 < 2; }
bool isBelowTwo(const void* value) { return word(value) < 2; }

bool isOneTwoOrFive(const void* value)
{
    unsigned int v = word(value);
    return v == 1 || v == 2 || v == 5;
}

bool isTransmittingMode(const void* value)
{
    switch (word(value)) {
    case 0:
    case 1:
    case 2:
    case 5:
    case 6:
    case 8:
    case 9: return true;
    // Values 3, 4, 7 and anything above 9 end here.
    default: return false;
    }
}

bool isNBand(const void* value)
{
    unsigned int v = word(value);
    return v == 9 || v == 10 || v == 101 || v == 102;
}

bool isNotSeven(const void* value) { return word(value) != 7; }
bool isSet(const void* value) { return word(value) != UNSET; }

bool isNotFourAndSet(const void* value)
{
    unsigned int v = word(value);
    return v != 4 && v != UNSET;
}

bool firstByteIsOne(const void* value) { return firstByte(value) == 1; }
bool hasBit0(const void* value) { return (word(value) & 1u) != 0; }
bool hasBit1(const void* value) { return (word(value) & 2u) != 0; }
bool hasBit9(const void* value) { return (word(value) & (1u << 9)) != 0; }
// Either bit 1 or bit 3 is enough: 0x08 passes, 0x05 fails. The next test takes bits 2 and 3, so
// 0x05 passes there.
bool firstByteMasks0A(const void* value) { return (firstByte(value) & 0x0A) != 0; }
bool firstByteMasks0C(const void* value) { return (firstByte(value) & 0x0C) != 0; }

PLUGIN_END
