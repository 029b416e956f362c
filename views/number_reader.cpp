/*
 * Turns counted text into numbers in two layers. scanNumber does the lexical work once: blanks,
 * sign, prefix, digits and a 64-bit magnitude with an overflow mark. The four strto-style readers
 * run it and differ only in how they clamp and negate that scan. The whole-text, unit and scaled
 * readers build on them and compare the end position with the length to find a suffix, a fraction
 * or unread text. readDigits64 stands apart with its own strict loop, which readBigUnitText uses.
 */
#include "views/number_reader.h"

namespace {

int digitValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'Z')
        return c - 'A' + 10;
    // 99 exceeds the largest base, 36, so a byte that is no digit ends the scan through the same
    // test as a digit too big for the base.
    return 99;
}

} // namespace

// An unusable base gives an empty scan with end 0, the same answer as a text without digits.
NumberScan scanNumber(const char* text, uint32_t length, uint32_t base)
{
    NumberScan scan = {0, 0, false, false, false};
    if (base == 1 || base > 36)
        return scan;
    uint32_t i = 0;
    while (i < length && isBlankChar(text[i]))
        ++i;
    if (i < length && (text[i] == '+' || text[i] == '-')) {
        scan.negative = text[i] == '-';
        ++i;
    }
    bool hexPrefix = i + 1 < length && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X');
    if (base == 0)
        base = hexPrefix ? 16 : (i < length && text[i] == '0' ? 8 : 10);
    if (base == 16 && hexPrefix)
        i += 2;
    for (; i < length; ++i) {
        uint32_t d = static_cast<uint32_t>(digitValue(text[i]));
        if (d >= base)
            break;
        // Digits are still consumed after an overflow, so the end lies behind the whole number and
        // callers can clamp without misplacing what follows.
        scan.digits = true;
        // magnitude * base + d stays within 64 bits exactly when this holds.
        if (scan.magnitude > (UINT64_MAX - d) / base)
            scan.overflow = true;
        scan.magnitude = scan.magnitude * base + d;
    }
    // Without a digit the skipped blanks, sign and prefix are given back, so "0x" in base 16 ends
    // at 0 and not at 2.
    scan.end = scan.digits ? i : 0;
    if (!scan.digits)
        scan.negative = false;
    return scan;
}

uint32_t readStrtoul(const char* text, uint32_t length, uint32_t base, uint32_t* end)
{
    NumberScan s = scanNumber(text, length, base);
    if (end)
        *end = s.end;
    // The clamp comes before the sign: "-1" gives 4294967295 by negation, and "-4294967296" gives
    // the same number by clamping.
    if (s.overflow || s.magnitude > 0xFFFFFFFFu)
        return 0xFFFFFFFFu;
    uint32_t v = static_cast<uint32_t>(s.magnitude);
    return s.negative ? 0u - v : v;
}

uint64_t readStrtoull(const char* text, uint32_t length, uint32_t base, uint32_t* end)
{
    NumberScan s = scanNumber(text, length, base);
    if (end)
        *end = s.end;
    if (s.overflow)
        return UINT64_MAX;
    return s.negative ? 0u - s.magnitude : s.magnitude;
}

int32_t readStrtol(const char* text, uint32_t length, uint32_t base, uint32_t* end)
{
    NumberScan s = scanNumber(text, length, base);
    if (end)
        *end = s.end;
    if (s.negative) {
        // A magnitude of 2147483648 has no positive int32_t to negate, so it is answered here
        // together with the larger ones.
        if (s.overflow || s.magnitude >= 0x80000000u)
            return INT32_MIN;
        return -static_cast<int32_t>(s.magnitude);
    }
    if (s.overflow || s.magnitude > 0x7FFFFFFFu)
        return INT32_MAX;
    return static_cast<int32_t>(s.magnitude);
}

int64_t readStrtoll(const char* text, uint32_t length, uint32_t base, uint32_t* end)
{
    NumberScan s = scanNumber(text, length, base);
    if (end)
        *end = s.end;
    if (s.negative) {
        if (s.overflow || s.magnitude >= 0x8000000000000000u)
            return INT64_MIN;
        return -static_cast<int64_t>(s.magnitude);
    }
    if (s.overflow || s.magnitude > 0x7FFFFFFFFFFFFFFFu)
        return INT64_MAX;
    return static_cast<int64_t>(s.magnitude);
}

// The value is written even when the answer is false. Clamping does not make it fail, since only
// the end position is tested.
bool readWholeU64(const string& text, uint32_t base, uint64_t* value)
{
    uint32_t end = 0;
    *value = readStrtoull(text.data(), text.length(), base, &end);
    return end == text.length();
}

bool readWholeI64(const string& text, int64_t* value)
{
    uint32_t end = 0;
    *value = readStrtoll(text.data(), text.length(), 10, &end);
    return end == text.length();
}

bool readDigits64(const char* text, uint32_t length, uint64_t* value)
{
    if (length == 0)
        return false;
    uint64_t v = 0;
    for (uint32_t i = 0; i < length; ++i) {
        if (!isDigitChar(text[i]))
            return false;
        uint64_t d = static_cast<uint64_t>(text[i] - '0');
        // Tested before the multiplication, since a wrapped result could look valid. On failure
        // the caller's value stays untouched.
        if (v > (UINT64_MAX - d) / 10)
            return false;
        v = v * 10 + d;
    }
    *value = v;
    return true;
}

bool readUnitText(const char* text, uint32_t length, uint32_t* value)
{
    uint32_t end = 0;
    uint64_t n = readStrtoull(text, length, 10, &end);
    // This also rejects negative numbers: "-1" comes back as 18446744073709551615.
    if (n > 0xFFFFFFFFu)
        return false;
    uint32_t v = static_cast<uint32_t>(n);
    if (end == length) {
        *value = v;
        return true;
    }
    if (end + 1 != length)
        return false;
    char suffix = text[end];
    // The limits keep the product in 32 bits: 4294967 * 1000 is 4294967000, while 4294968 * 1000
    // would pass 4294967295.
    if ((suffix == 'k' || suffix == 'K') && v < 4294968u) {
        *value = v * 1000u;
        return true;
    }
    if ((suffix == 'm' || suffix == 'M') && v <= 4294u) {
        *value = v * 1000000u;
        return true;
    }
    return false;
}

bool readBigUnitText(const char* text, uint32_t length, uint64_t* value)
{
    if (length == 0)
        return false;
    uint64_t multiplier = 1;
    switch (text[length - 1]) {
    case 'k':
    case 'K': multiplier = 1000u; break;
    case 'm':
    case 'M': multiplier = 1000000u; break;
    case 'g':
    case 'G': multiplier = 1000000000u; break;
    default: break;
    }
    uint64_t n = 0;
    // A multiplier of 1 means that no suffix was found, so the last character belongs to the
    // digits. A suffix alone leaves zero digits and fails.
    if (!readDigits64(text, multiplier == 1 ? length : length - 1, &n))
        return false;
    *value = n * multiplier;
    return true;
}

bool readScaledDecimal(const char* text, uint32_t length, uint32_t scale, int32_t* value)
{
    if (scale == 0)
        scale = 1;
    uint32_t end = 0;
    int32_t whole = readStrtol(text, length, 10, &end);
    uint32_t result = static_cast<uint32_t>(whole) * scale;
    if (end == length) {
        *value = static_cast<int32_t>(result);
        return true;
    }
    if (text[end] != '.' || scale < 2)
        return false;
    uint32_t fraction = 0;
    // Each digit uses up a factor of ten of the scale, and what remains pads the fraction. "1.5"
    // with scale 100 leaves fraction 5 and scale 10, so 50 is added to 100.
    for (uint32_t i = end + 1; i < length && scale >= 2; ++i) {
        if (!isDigitChar(text[i]))
            return false;
        fraction = fraction * 10 + static_cast<uint32_t>(text[i] - '0');
        scale /= 10;
    }
    fraction *= scale;
    // The sign is taken from the text because the whole part of "-0.5" is 0 and has lost it; with
    // scale 100 the result is -50.
    if (length > 0 && text[0] == '-')
        result -= fraction;
    else
        result += fraction;
    *value = static_cast<int32_t>(result);
    return true;
}
