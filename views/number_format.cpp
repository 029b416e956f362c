#include "views/number_format.h"

// Digits are written from the end of a buffer and taken in one piece: a
// form's texts are mostly numbers, and one append per digit grew the text a
// byte at a time.
char* decimalBefore(char* end, uint64_t value, uint32_t minDigits)
{
    char* p = end;
    do {
        *--p = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value != 0);
    // The widest caller pads to 10 digits; the padding stays inside the room.
    const uint32_t width = minDigits < DECIMAL_ROOM ? minDigits : DECIMAL_ROOM;
    while (static_cast<uint32_t>(end - p) < width)
        *--p = '0';
    return p;
}

void appendDecimal(string& out, uint64_t value, uint32_t minDigits)
{
    char digits[DECIMAL_ROOM];
    const char* p = decimalBefore(digits + DECIMAL_ROOM, value, minDigits);
    out.append(p, static_cast<uint32_t>(digits + DECIMAL_ROOM - p));
}

void appendSigned(string& out, int64_t value)
{
    if (value < 0) {
        out.append(1, '-');
        appendDecimal(out, 0u - static_cast<uint64_t>(value));
    } else {
        appendDecimal(out, static_cast<uint64_t>(value));
    }
}

void appendHex(string& out, uint64_t value)
{
    char digits[16];
    uint32_t n = sizeof digits;
    do {
        digits[--n] = "0123456789abcdef"[value & 15];
        value >>= 4;
    } while (value != 0);
    out.append(digits + n, static_cast<uint32_t>(sizeof digits - n));
}

// Made from the digits at once: an append to an empty text takes the
// growing road.
string decimalText(uint64_t value)
{
    char digits[DECIMAL_ROOM];
    const char* p = decimalBefore(digits + DECIMAL_ROOM, value, 1);
    return string(p, static_cast<uint32_t>(digits + DECIMAL_ROOM - p));
}

string signedText(int64_t value)
{
    string s;
    appendSigned(s, value);
    return s;
}

char* oneDecimalBefore(char* end, uint64_t value, uint32_t shift)
{
    uint64_t whole = value >> shift;
    uint64_t rest = value & ((uint64_t(1) << shift) - 1);
    // rest * 10 stays below 2^34 for every shift used (at most 30).
    uint64_t tenths = (rest * 10 + (uint64_t(1) << shift >> 1)) >> shift;
    whole += tenths / 10;
    char* p = end;
    *--p = static_cast<char>('0' + tenths % 10);
    *--p = '.';
    return decimalBefore(p, whole, 1);
}

void appendOneDecimal(string& out, uint64_t value, uint32_t shift)
{
    char text[ONE_DECIMAL_ROOM];
    const char* p = oneDecimalBefore(text + ONE_DECIMAL_ROOM, value, shift);
    out.append(p, static_cast<uint32_t>(text + ONE_DECIMAL_ROOM - p));
}

uint32_t fractionDigits(uint32_t scale)
{
    uint32_t digits = 0;
    while (scale >= 10) {
        scale /= 10;
        ++digits;
    }
    return digits;
}
