#include "views/number_format.h"

namespace {

const uint32_t DIGITS = 24;

// Digits are written from the end of a buffer and taken in one piece: a
// form's texts are mostly numbers, and one append per digit grew the text a
// byte at a time. Answers where the digits start.
uint32_t writeDecimal(char (&digits)[DIGITS], uint64_t value, uint32_t minDigits)
{
    uint32_t n = DIGITS;
    do {
        digits[--n] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value != 0);
    // The widest caller pads to 10 digits; keep the padding inside the buffer.
    while (DIGITS - n < minDigits && n > 0)
        digits[--n] = '0';
    return n;
}

} // namespace

void appendDecimal(string& out, uint64_t value, uint32_t minDigits)
{
    char digits[DIGITS];
    const uint32_t n = writeDecimal(digits, value, minDigits);
    out.append(digits + n, DIGITS - n);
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
    char digits[DIGITS];
    const uint32_t n = writeDecimal(digits, value, 1);
    return string(digits + n, DIGITS - n);
}

string signedText(int64_t value)
{
    string s;
    appendSigned(s, value);
    return s;
}

void appendOneDecimal(string& out, uint64_t value, uint32_t shift)
{
    uint64_t whole = value >> shift;
    uint64_t rest = value & ((uint64_t(1) << shift) - 1);
    // rest * 10 stays below 2^34 for every shift used (at most 30).
    uint64_t tenths = (rest * 10 + (uint64_t(1) << shift >> 1)) >> shift;
    whole += tenths / 10;
    appendDecimal(out, whole);
    out.append(".", 1);
    appendDecimal(out, tenths % 10);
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
