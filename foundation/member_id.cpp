/*
 * Reads the hexadecimal number of a field id in one pass over NUL-terminated text.
 */
#include "foundation/member_id.h"

#include "foundation/hex_digit.h"

uint32_t parseHexNumber(const char* p)
{
    while (*p == ' ' || (*p >= '\t' && *p <= '\r'))
        ++p;
    bool negative = false;
    if (*p == '+' || *p == '-')
        negative = *p++ == '-';
    // The prefix is skipped only when a digit follows, so "0xg" reads as 0.
    if (p[0] == '0' && (p[1] == 'x' || p[1] == 'X') && hexDigit(p[2]) >= 0)
        p += 2;
    uint64_t value = 0;
    bool saturated = false;
    for (int d; (d = hexDigit(*p)) >= 0; ++p) {
        value = value * 16 + static_cast<uint64_t>(d);
        if (value > 0xFFFFFFFFull) {
            saturated = true;
            value = 0xFFFFFFFFull;
        }
    }
    if (saturated)
        return 0xFFFFFFFFu;
    uint32_t v = static_cast<uint32_t>(value);
    // Negation wraps: "-1" gives 0xFFFFFFFF.
    return negative ? 0u - v : v;
}
