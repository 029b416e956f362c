/*
 * Turns dotted IPv4 text into four bytes and back, and does arithmetic on the address.
 * parseDottedQuad checks the text and fills the bytes in the order written; the class copies them
 * to and from its address with memcpy, so memory order is the dotted order whatever the machine's
 * byte order. Numeric work passes through hostOrder and fromHostOrder, which build the value by
 * shifts.
 */
#include "foundation/ip4_address.h"

#include <stdio.h>
#include <string.h>

// Reads only [text, text + end); a part is cut off at its fourth digit, so no
// number in the text can grow beyond three digits.
bool parseDottedQuad(const char* text, uint32_t end, unsigned char out[4])
{
    uint32_t parts[4];
    uint32_t count = 0;
    uint32_t i = 0;
    for (;;) {
        uint32_t start = i;
        uint32_t value = 0;
        while (i < end && text[i] >= '0' && text[i] <= '9') {
            if (i - start == 3)
                return false;
            // A leading zero is refused: "0" passes, "01" and "00" do not.
            if (i - start == 1 && text[start] == '0')
                return false;
            value = value * 10 + static_cast<uint32_t>(text[i] - '0');
            ++i;
        }
        // An empty part fails here, which covers empty text, "1..2" and a trailing dot.
        if (i == start || value > 255)
            return false;
        parts[count++] = value;
        if (i == end)
            break;
        // The count test keeps a fifth part from being stored past the end of parts.
        if (text[i] != '.' || count == 4)
            return false;
        ++i;
    }
    switch (count) {
    case 2:
        out[0] = static_cast<unsigned char>(parts[0]);
        out[1] = 0;
        out[2] = 0;
        out[3] = static_cast<unsigned char>(parts[1]);
        return true;
    case 3:
        out[0] = static_cast<unsigned char>(parts[0]);
        out[1] = static_cast<unsigned char>(parts[1]);
        out[2] = 0;
        out[3] = static_cast<unsigned char>(parts[2]);
        return true;
    case 4:
        for (int k = 0; k < 4; ++k)
            out[k] = static_cast<unsigned char>(parts[k]);
        return true;
    // Only a lone number such as "10" gets here, and it is refused.
    default: return false;
    }
}

string Ip4Address::toString() const
{
    unsigned char b[4];
    memcpy(b, &address, 4);
    char text[16];
    snprintf(text, sizeof text, "%u.%u.%u.%u", b[0], b[1], b[2], b[3]);
    return string(text);
}

bool Ip4Address::parse(const char* text, uint32_t length)
{
    uint32_t end = 0;
    while (end < length && text[end] != '\0')
        ++end;
    // Parsed into a scratch array, so address keeps its value when the text is refused.
    unsigned char b[4];
    if (!parseDottedQuad(text, end, b))
        return false;
    memcpy(&address, b, 4);
    return true;
}

bool Ip4Address::parse(const char* text) { return parse(text, static_cast<uint32_t>(strlen(text))); }

uint32_t Ip4Address::hostOrder() const
{
    unsigned char b[4];
    memcpy(b, &address, 4);
    return (static_cast<uint32_t>(b[0]) << 24) | (static_cast<uint32_t>(b[1]) << 16) |
           (static_cast<uint32_t>(b[2]) << 8) | b[3];
}

Ip4Address Ip4Address::fromHostOrder(uint32_t value)
{
    unsigned char b[4] = {static_cast<unsigned char>(value >> 24), static_cast<unsigned char>(value >> 16),
                          static_cast<unsigned char>(value >> 8), static_cast<unsigned char>(value)};
    Ip4Address a;
    memcpy(&a.address, b, 4);
    return a;
}

void Ip4Address::add(uint32_t n) { address = fromHostOrder(hostOrder() + n).address; }
