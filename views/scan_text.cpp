/*
 * Moves one cursor forward through the text, each call continuing where the last one stopped.
 * Numbers and words skip leading blanks first, while a literal must match at the very position. A
 * failed call does not take back blanks already skipped.
 */
#include "views/scan_text.h"

#include "views/number_reader.h"

bool ScanText::unsignedNumber(uint32_t* value)
{
    blanks();
    bool negative = false;
    if (at < length && (text[at] == '+' || text[at] == '-')) {
        negative = text[at] == '-';
        ++at;
    }
    if (at >= length || !isDigitChar(text[at]))
        return false;
    // Unsigned arithmetic gives the wrap: "4294967296" reads as 0 and "-1" as 4294967295.
    uint32_t v = 0;
    while (at < length && isDigitChar(text[at]))
        v = v * 10 + static_cast<uint32_t>(text[at++] - '0');
    *value = negative ? 0u - v : v;
    return true;
}

bool ScanText::literal(char c)
{
    if (at < length && text[at] == c) {
        ++at;
        return true;
    }
    return false;
}

void ScanText::blanks()
{
    while (at < length && isBlankChar(text[at]))
        ++at;
}

bool ScanText::word(textref* out, uint32_t max)
{
    blanks();
    uint32_t start = at;
    while (at < length && !isBlankChar(text[at]) && (max == 0 || at - start < max))
        ++at;
    if (at == start)
        return false;
    *out = textref(text + start, at - start);
    return true;
}
