/*
 * Turns numbers, bases and limits into the wording that descriptions use. The bounded texts take
 * one of three forms: the noun alone, a lower limit only, or a closed range.
 */
#include "views/convertor_texts.h"

#include "views/number_format.h"

string number2string(unsigned int value, unsigned int base)
{
    if (base != 16)
        return decimalText(value);
    string s;
    appendHex(s, value);
    return s;
}

string integer2string(int value) { return signedText(value); }

string baseName(unsigned int base)
{
    switch (base) {
    case 10: return string("decimal");
    case 16: return string("hexadecimal");
    case 2: return string("binary");
    default: return signedText(static_cast<int32_t>(base)) + " base";
    }
}

string describeBounded(const string& noun, uint32_t lower, uint32_t upper, uint32_t noLower, uint32_t noUpper)
{
    string s(noun);
    if (lower == noLower && upper == noUpper)
        return s;
    if (upper == noUpper) {
        s += " greater than ";
        // Subtracting 1 turns an inclusive limit into the "greater than" wording: 5 prints as 4,
        // and 0 wraps to 4294967295, which the signed cast prints as -1.
        appendSigned(s, static_cast<int32_t>(lower - 1));
        return s;
    }
    s += " in range [";
    appendSigned(s, static_cast<int32_t>(lower));
    s += ";";
    appendSigned(s, static_cast<int32_t>(upper));
    s += "]";
    return s;
}

string describeBounded64(const string& noun, uint64_t lower, uint64_t upper)
{
    string s(noun);
    // The open ends are fixed here, so lower is at least 1 when the next form subtracts from it.
    if (lower == 0 && upper == UINT64_MAX)
        return s;
    if (upper == UINT64_MAX) {
        s += " greater than ";
        appendSigned(s, static_cast<int64_t>(lower - 1));
        return s;
    }
    s += " in range [";
    appendSigned(s, static_cast<int64_t>(lower));
    s += ";";
    appendSigned(s, static_cast<int64_t>(upper));
    s += "]";
    return s;
}
