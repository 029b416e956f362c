/*
 * Converts between typed IPv4 text and network-order u32 values. Reading is layered: a range tries
 * a network first, a network splits at its slash into address and mask, and a mask tries a prefix
 * length before a dotted value, so dotted parts end up in readIp4Text. Octets move through byte
 * arrays and memcpy, which keeps the layout the same on hosts of either byte order.
 */
#include "views/ip4_text.h"

#include "foundation/ip4_address.h"
#include "views/number_format.h"
#include "views/number_reader.h"

#include <string.h>

uint32_t ip4HostOrder(uint32_t networkOrder)
{
    unsigned char b[4];
    memcpy(b, &networkOrder, 4);
    return (static_cast<uint32_t>(b[0]) << 24) | (static_cast<uint32_t>(b[1]) << 16) |
           (static_cast<uint32_t>(b[2]) << 8) | b[3];
}

uint32_t ip4NetworkOrder(uint32_t hostOrder)
{
    unsigned char b[4] = {static_cast<unsigned char>(hostOrder >> 24), static_cast<unsigned char>(hostOrder >> 16),
                          static_cast<unsigned char>(hostOrder >> 8), static_cast<unsigned char>(hostOrder)};
    uint32_t v;
    memcpy(&v, b, 4);
    return v;
}

uint32_t ip4Mask(uint32_t prefix)
{
    // Prefix 0 is a case of its own because shifting a 32-bit value by 32 is undefined. 24 shifts
    // by 8 and gives 0xFFFFFF00 in host order; anything above 32 counts as 32.
    return ip4NetworkOrder(prefix == 0 ? 0 : 0xFFFFFFFFu << (32 - (prefix > 32 ? 32 : prefix)));
}

bool readIp4Text(const char* text, uint32_t length, uint32_t* address)
{
    uint32_t parts[4];
    uint32_t count = 0;
    uint32_t i = 0;
    for (;;) {
        uint32_t end = 0;
        uint32_t part = 0;
        if (i < length && text[i] >= '1' && text[i] <= '9') {
            // Plain decimal parts, the common case, without the general reader;
            // a fourth digit already makes the part too large.
            while (end < 4 && i + end < length && isDigitChar(text[i + end]))
                part = part * 10 + static_cast<uint32_t>(text[i + end++] - '0');
            if (end == 4)
                return false;
        } else {
            part = readStrtoul(text + i, length - i, 0, &end);
        }
        // An end of 0 means no digits were read, as in "10..1".
        if (end == 0 || part > 255)
            return false;
        parts[count++] = part;
        i += end;
        if (i == length)
            break;
        if (text[i] != '.' || count == 4)
            return false;
        ++i;
    }
    // A lone number is no address here, which also keeps "33" from passing as a netmask.
    if (count == 1)
        return false;
    unsigned char b[4] = {0, 0, 0, 0};
    for (uint32_t p = 0; p + 1 < count; ++p)
        b[p] = static_cast<unsigned char>(parts[p]);
    b[3] = static_cast<unsigned char>(parts[count - 1]);
    memcpy(address, b, 4);
    return true;
}

bool readNetmaskText(const char* text, uint32_t length, uint32_t* mask)
{
    uint32_t end = 0;
    uint32_t prefix = readStrtoul(text, length, 10, &end);
    if (end != 0 && end == length && prefix <= 32) {
        *mask = ip4Mask(prefix);
        return true;
    }
    return readIp4Text(text, length, mask);
}

bool readIp4NetworkText(const char* text, uint32_t length, uint32_t* address, uint32_t* mask)
{
    const char* slash = static_cast<const char*>(memchr(text, '/', length));
    if (!slash) {
        if (!readIp4Text(text, length, address))
            return false;
        *mask = 0xFFFFFFFFu;
        return true;
    }
    uint32_t at = static_cast<uint32_t>(slash - text);
    if (at + 1 == length)
        return false;
    uint32_t a = 0, m = 0;
    if (!readIp4Text(text, at, &a) || !readNetmaskText(text + at + 1, length - at - 1, &m))
        return false;
    *address = a;
    *mask = m;
    return true;
}

bool readIp4RangeText(const char* text, uint32_t length, uint32_t* first, uint32_t* last)
{
    uint32_t a = 0, m = 0;
    // A plain address also succeeds here: its all-ones mask makes first and last equal.
    if (readIp4NetworkText(text, length, &a, &m)) {
        *first = a & m;
        *last = a | ~m;
        return true;
    }
    const char* dash = static_cast<const char*>(memchr(text, '-', length));
    if (!dash) {
        if (!readIp4Text(text, length, &a))
            return false;
        *first = *last = a;
        return true;
    }
    uint32_t at = static_cast<uint32_t>(dash - text);
    if (at + 1 == length)
        return false;
    uint32_t b = 0;
    if (!readIp4Text(text, at, &a) || !readIp4Text(text + at + 1, length - at - 1, &b))
        return false;
    *first = a;
    *last = b;
    return true;
}

string ip4Text(uint32_t address) { return Ip4Address(address).toString(); }

string ip4PrefixText(uint32_t mask)
{
    uint32_t host = ip4HostOrder(mask);
    uint32_t ones = 0;
    while (ones < 32 && (host & (0x80000000u >> ones)))
        ++ones;
    if (ones < 32 && (host << ones) != 0)
        return string();
    return decimalText(ones);
}

string ip4NetworkText(uint32_t address, uint32_t mask)
{
    string s = ip4Text(address);
    if (mask != 0xFFFFFFFFu)
        s += "/" + ip4PrefixText(mask);
    return s;
}
