/*
 * Splits a typed address into host, port and MAC mark. The forms are tried in a fixed order: MAC
 * text, bracketed IPv6, then a host that ends at its first colon. The result is filled in along
 * the way, so it counts only when the parser returns true.
 */
#include "app/login/connect_address.h"

#include "foundation/ip6_address.h"
#include "foundation/mac_text.h"

namespace {

bool allDigits(const char* p, uint32_t n)
{
    if (n == 0)
        return false;
    for (uint32_t i = 0; i < n; ++i)
        if (p[i] < '0' || p[i] > '9')
            return false;
    return true;
}

// ":port" or nothing; the port is 1 to 65535.
bool readPort(const char* p, uint32_t n, uint32_t& port)
{
    if (n == 0)
        return true;
    // Five digits at most keep the value at 99999 or less, so it cannot overflow before the range
    // check. A lone ":" fails because an empty run is not digits.
    if (p[0] != ':' || !allDigits(p + 1, n - 1) || n - 1 > 5)
        return false;
    uint32_t value = 0;
    for (uint32_t i = 1; i < n; ++i)
        value = value * 10 + static_cast<uint32_t>(p[i] - '0');
    if (value < 1 || value > 65535)
        return false;
    port = value;
    return true;
}

bool blank(const char* p, uint32_t n)
{
    for (uint32_t i = 0; i < n; ++i)
        if (p[i] != ' ' && p[i] != '\t')
            return false;
    return true;
}

} // namespace

bool parseConnectAddress(textref text, ConnectAddress& out)
{
    const char* p = text.data();
    uint32_t n = text.length();
    out.port = DEFAULT_CONNECT_PORT;
    out.mac = false;
    // A blank text would read as the all-zero MAC address: it names nothing.
    if (blank(p, n))
        return false;
    unsigned char mac[6];
    // Tried before the host form, which would take the first colon of a MAC address for the start
    // of a port.
    if (readMacText(p, n, mac, false) == 6) {
        out.host = string(p, n);
        out.mac = true;
        return true;
    }
    if (p[0] == '[') {
        uint32_t close = 1;
        while (close < n && p[close] != ']')
            ++close;
        if (close == n)
            return false;
        const char* inside = p + 1;
        uint32_t length = close - 1;
        // For "[fe80::1%12]:80" the part before '%' is 7 characters long and is parsed as the
        // address; the host keeps "fe80::1%12" and the port is 80.
        uint32_t percent = 0;
        while (percent < length && inside[percent] != '%')
            ++percent;
        if (percent < length && !allDigits(inside + percent + 1, length - percent - 1))
            return false;
        Ip6Address address;
        if (!address.parse(inside, percent))
            return false;
        if (!readPort(p + close + 1, n - close - 1, out.port))
            return false;
        out.host = string(inside, length);
        return true;
    }
    uint32_t colon = 0;
    while (colon < n && p[colon] != ':')
        ++colon;
    // An IPv6 address without brackets fails here: "fe80::1" leaves "::1", which is no port.
    if (colon == 0 || !readPort(p + colon, n - colon, out.port))
        return false;
    out.host = string(p, colon);
    return true;
}
