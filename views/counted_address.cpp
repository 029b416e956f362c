/*
 * Parses addresses from counted text, turning down an empty text and one with a NUL inside before
 * the foundation's parser sees it. The dotted reader builds on the other two: IPv6 first, then
 * IPv4 stored through setV4.
 */
#include "views/counted_address.h"

#include <string.h>

namespace {

// The length test comes first so that memchr is not handed a null text when the length is 0.
bool holdsNul(const char* text, uint32_t length) { return length != 0 && memchr(text, 0, length) != nullptr; }

} // namespace

bool readIp6Text(const char* text, uint32_t length, Ip6Address& out)
{
    return !holdsNul(text, length) && length != 0 && out.parse(text, length);
}

bool readStrictIp4(const char* text, uint32_t length, Ip4Address& out)
{
    return !holdsNul(text, length) && length != 0 && out.parse(text, length);
}

bool readIp6OrDotted(const char* text, uint32_t length, Ip6Address& out)
{
    if (readIp6Text(text, length, out))
        return true;
    Ip4Address v4;
    if (!readStrictIp4(text, length, v4))
        return false;
    out.setV4(v4);
    return true;
}

bool readIp6Network(const char* text, uint32_t length, Ip6Address& out)
{
    return !holdsNul(text, length) && length != 0 && out.parseNetwork(text, length);
}
