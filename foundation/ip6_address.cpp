/*
 * Reads, writes, masks and compares IPv6 addresses and networks held as sixteen bytes in network
 * order plus a prefix length. IPv4 values live in the same bytes behind the mapped prefix, so
 * masking and matching need one code path, and IPv4 lengths are stored with 96 added. Text goes
 * through parse into the bytes, and parseNetwork adds the prefix; toString and toNetworkString go
 * back. applyPrefix clears host bits without changing the prefix field, and parseNetwork leaves
 * host bits in place, so a parsed network needs applyPrefix before matches.
 */
#include "foundation/ip6_address.h"

#include "foundation/hex_digit.h"
#include "foundation/stream.h"

#include <stdio.h>
#include <string.h>

namespace {

const unsigned char kMappedPrefix[12] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF};

uint32_t textEnd(const char* text, uint32_t length)
{
    uint32_t end = 0;
    while (end < length && text[end] != '\0')
        ++end;
    return end;
}

void appendDotted(string& out, const unsigned char* b)
{
    char text[16];
    snprintf(text, sizeof text, "%u.%u.%u.%u", b[0], b[1], b[2], b[3]);
    out += text;
}

void appendGroup(string& out, uint32_t group)
{
    char text[8];
    snprintf(text, sizeof text, "%x", group);
    out += text;
}

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

} // namespace

Ip6Address::Ip6Address() : prefix(0) { memset(bytes, 0, sizeof bytes); }

void Ip6Address::setV4(const Ip4Address& v4)
{
    memcpy(bytes, kMappedPrefix, sizeof kMappedPrefix);
    memcpy(bytes + 12, &v4.address, 4);
}

Ip4Address Ip6Address::getV4() const
{
    Ip4Address v4;
    memcpy(&v4.address, bytes + 12, 4);
    return v4;
}

bool Ip6Address::isV4Mapped() const { return memcmp(bytes, kMappedPrefix, sizeof kMappedPrefix) == 0; }

bool Ip6Address::isUnspecified() const
{
    for (int i = 0; i < 8; ++i) {
        if (bytes[i])
            return false;
    }
    for (int i = 12; i < 16; ++i) {
        if (bytes[i])
            return false;
    }
    bool zero = !bytes[8] && !bytes[9] && !bytes[10] && !bytes[11];
    bool mapped = !bytes[8] && !bytes[9] && bytes[10] == 0xFF && bytes[11] == 0xFF;
    return zero || mapped;
}

void Ip6Address::fromSockaddr(const void* socketAddress)
{
    const unsigned char* sa = static_cast<const unsigned char*>(socketAddress);
    uint16_t family;
    memcpy(&family, sa, 2);
    if (family == SOCKET_FAMILY_INET) {
        Ip4Address v4;
        // The IPv4 address follows two bytes of family and two of port; the IPv6 one has four
        // bytes of flow information before it as well.
        memcpy(&v4.address, sa + 4, 4);
        setV4(v4);
    } else if (family == SOCKET_FAMILY_INET6) {
        memcpy(bytes, sa + 8, 16);
    }
}

uint32_t Ip6Address::toSockaddr(void* socketAddress, uint16_t port) const
{
    unsigned char* sa = static_cast<unsigned char*>(socketAddress);
    uint16_t family;
    if (isV4Mapped()) {
        memset(sa, 0, 16);
        family = SOCKET_FAMILY_INET;
        memcpy(sa, &family, 2);
        memcpy(sa + 2, &port, 2);
        memcpy(sa + 4, bytes + 12, 4);
        return 16;
    }
    memset(sa, 0, 28);
    family = SOCKET_FAMILY_INET6;
    memcpy(sa, &family, 2);
    memcpy(sa + 2, &port, 2);
    memcpy(sa + 8, bytes, 16);
    return 28;
}

string Ip6Address::toString(bool plainV4) const
{
    string out;
    if (plainV4 && isV4Mapped()) {
        appendDotted(out, bytes + 12);
        return out;
    }
    uint32_t groups[8];
    for (int i = 0; i < 8; ++i)
        groups[i] = (static_cast<uint32_t>(bytes[2 * i]) << 8) | bytes[2 * i + 1];

    // Finds the longest run of zero groups for "::". A single zero group is written as 0, and of
    // equal runs the first wins: 1:0:0:2:0:0:3:4 becomes 1::2:0:0:3:4.
    int runStart = -1;
    int runLength = 0;
    for (int i = 0; i < 8;) {
        if (groups[i] != 0) {
            ++i;
            continue;
        }
        int j = i;
        while (j < 8 && groups[j] == 0)
            ++j;
        if (j - i >= 2 && j - i > runLength) {
            runStart = i;
            runLength = j - i;
        }
        i = j;
    }

    if (runStart == 0 && runLength == 6) {
        out += "::";
        appendDotted(out, bytes + 12);
        return out;
    }
    if (runStart == 0 && runLength == 5 && groups[5] == 0xFFFF) {
        out += "::ffff:";
        appendDotted(out, bytes + 12);
        return out;
    }
    for (int i = 0; i < 8; ++i) {
        if (i == runStart) {
            out += "::";
            i += runLength - 1;
            continue;
        }
        // The group right after the run has its colon from "::". Without a run the sum is -1 and
        // never matches.
        if (i > 0 && i != runStart + runLength)
            out += ':';
        appendGroup(out, groups[i]);
    }
    return out;
}

// Reads only [text, text + length) up to the first NUL. At most eight groups
// are stored (a ninth fails before it is read) and a group's value is checked
// against 0xFFFF digit by digit, so neither the group count nor the digits can
// overrun the scratch buffer.
bool Ip6Address::parse(const char* text, uint32_t length)
{
    uint32_t end = textEnd(text, length);
    uint16_t groups[8];
    int count = 0;
    // The number of groups read before "::", or -1 while none was seen; the zeros go in at this
    // index.
    int gap = -1;
    uint32_t i = 0;

    if (i < end && text[i] == ':') {
        if (i + 1 >= end || text[i + 1] != ':')
            return false;
        gap = 0;
        i += 2;
    }
    if (!(gap == 0 && i == end)) {
        for (;;) {
            if (count == 8)
                return false;
            uint32_t start = i;
            uint32_t value = 0;
            while (i < end && hexDigit(text[i]) >= 0) {
                value = value * 16 + static_cast<uint32_t>(hexDigit(text[i]));
                if (value > 0xFFFF)
                    return false;
                ++i;
            }
            if (i == start)
                return false;
            // The digits just read were the first part of a dotted IPv4 tail, so it is read again
            // from start as decimal. It must reach the end of the text, needs an earlier "::" and
            // fills two groups, hence at most six before it.
            if (i < end && text[i] == '.') {
                unsigned char v4[4];
                if (gap < 0 || count > 6 || !parseDottedQuad(text + start, end - start, v4))
                    return false;
                groups[count++] = static_cast<uint16_t>((v4[0] << 8) | v4[1]);
                groups[count++] = static_cast<uint16_t>((v4[2] << 8) | v4[3]);
                break;
            }
            groups[count++] = static_cast<uint16_t>(value);
            if (i == end)
                break;
            if (text[i] != ':')
                return false;
            ++i;
            // A second "::" is refused, since the split of zeros between two gaps would be
            // unknown. The text may end after "::" but not after a single colon.
            if (i < end && text[i] == ':') {
                if (gap >= 0)
                    return false;
                gap = count;
                ++i;
                if (i == end)
                    break;
            } else if (i == end) {
                return false;
            }
        }
    }

    // Without a gap all eight groups must be there; with one, "::" stands for at least one zero
    // group.
    if (gap < 0 ? count != 8 : count >= 8)
        return false;
    uint16_t full[8] = {0, 0, 0, 0, 0, 0, 0, 0};
    if (gap < 0) {
        memcpy(full, groups, sizeof full);
    } else {
        for (int k = 0; k < gap; ++k)
            full[k] = groups[k];
        // The groups after the gap move to the end: fe80::1 has count 2 and gap 1, so tail is 1
        // and the last group lands in full[7].
        int tail = count - gap;
        for (int k = 0; k < tail; ++k)
            full[8 - tail + k] = groups[gap + k];
    }
    for (int k = 0; k < 8; ++k) {
        bytes[2 * k] = static_cast<unsigned char>(full[k] >> 8);
        bytes[2 * k + 1] = static_cast<unsigned char>(full[k]);
    }
    return true;
}

Ip6Address Ip6Address::makeMask(uint32_t length)
{
    Ip6Address mask;
    if (length > 128)
        length = 128;
    for (uint32_t i = 0; i < 16; ++i) {
        if (length >= 8) {
            mask.bytes[i] = 0xFF;
            length -= 8;
        } else {
            // Narrowing keeps the low byte: for length 20 the third byte is 0xFF00 >> 4 = 0x0FF0,
            // stored as 0xF0. Once length is 0 the result is 0.
            mask.bytes[i] = static_cast<unsigned char>(0xFF00u >> length);
            length = 0;
        }
    }
    mask.prefix = 128;
    return mask;
}

void Ip6Address::applyPrefix(uint32_t length)
{
    if (length >= 128)
        return;
    Ip6Address mask = makeMask(length);
    for (int i = 0; i < 16; ++i)
        bytes[i] &= mask.bytes[i];
}

bool Ip6Address::matches(const unsigned char other[16]) const
{
    uint32_t bits = prefix > 128 ? 128 : prefix;
    uint32_t whole = bits / 8;
    if (memcmp(bytes, other, whole) != 0)
        return false;
    uint32_t rest = bits % 8;
    if (rest == 0)
        return true;
    unsigned char mask = static_cast<unsigned char>(0xFF00u >> rest);
    // Only other is masked, so the bits behind the prefix in this address's own byte must be
    // clear, or nothing matches. For prefix 20, whole is 2, rest is 4 and mask is 0xF0.
    return (other[whole] & mask) == bytes[whole];
}

bool Ip6Address::contains(const Ip6Address& other) const
{
    // A shorter prefix is a wider network, which cannot lie inside this one.
    if (other.prefix < prefix)
        return false;
    return matches(other.bytes);
}

void Ip6Address::setPrefixFromV4Mask(uint32_t maskNetworkOrder)
{
    unsigned char b[4];
    memcpy(b, &maskNetworkOrder, 4);
    uint32_t ones = 0;
    for (int i = 0; i < 4; ++i) {
        for (int bit = 7; bit >= 0; --bit) {
            if (!(b[i] & (1u << bit))) {
                prefix = 96 + ones;
                return;
            }
            ++ones;
        }
    }
    prefix = 96 + ones;
}

uint32_t Ip6Address::v4Mask() const
{
    if (prefix <= 96)
        return 0;
    uint32_t bits = prefix >= 128 ? 32 : prefix - 96;
    // A shift by 32 is undefined, so the full mask is a case of its own. Prefix 116 gives 20 bits
    // and ~0x00000FFF, which is 255.255.240.0.
    uint32_t host = bits == 32 ? 0xFFFFFFFFu : ~(0xFFFFFFFFu >> bits);
    return Ip4Address::fromHostOrder(host).address;
}

string Ip6Address::toNetworkString(bool plainV4) const
{
    // A mapped network shorter than /96 has no IPv4 length: it keeps the
    // IPv6 form so that the printed length stays true.
    bool plain = plainV4 && isV4Mapped() && prefix >= 96;
    string out = toString(plain);
    // An unspecified address keeps its /128, because parseNetwork reads a bare "::" as /0.
    if (prefix == 128 && !isUnspecified())
        return out;
    char text[16];
    snprintf(text, sizeof text, "/%u", plain ? prefix - 96 : prefix);
    out += text;
    return out;
}

// Reads only [text, text + length) up to the first NUL; the prefix number
// saturates instead of overflowing, so any run of digits is bounded.
bool Ip6Address::parseNetwork(const char* text, uint32_t length)
{
    uint32_t end = textEnd(text, length);
    uint32_t slash = end;
    for (uint32_t i = end; i > 0; --i) {
        if (text[i - 1] == '/') {
            slash = i - 1;
            break;
        }
    }
    if (slash == end) {
        if (!parse(text, end))
            return false;
        // A bare address is a single host, but a bare unspecified one becomes the network that
        // matches every address.
        prefix = isUnspecified() ? 0 : 128;
        return true;
    }
    uint32_t i = slash + 1;
    if (i == end || text[i] == '-')
        return false;
    // Parsed into a temporary so that a bad prefix number leaves this value unchanged.
    Ip6Address address;
    if (!address.parse(text, slash))
        return false;
    // The number as the C library's unsigned reader takes it: leading white
    // space, an optional sign, then at least one digit.
    while (i < end && isSpace(text[i]))
        ++i;
    bool negative = false;
    if (i < end && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    uint32_t digitsStart = i;
    uint64_t value = 0;
    while (i < end && text[i] >= '0' && text[i] <= '9') {
        // Stops growing once past 32 bits, so the 64-bit value cannot wrap round to an accepted
        // length.
        if (value <= 0xFFFFFFFFull)
            value = value * 10 + static_cast<uint64_t>(text[i] - '0');
        ++i;
    }
    if (i == digitsStart || i != end)
        return false;
    if (negative && value != 0)
        return false;
    if (value > 128)
        return false;
    memcpy(bytes, address.bytes, sizeof bytes);
    prefix = static_cast<uint32_t>(value);
    return true;
}

bool Ip6Address::parseNetwork(const char* text) { return parseNetwork(text, static_cast<uint32_t>(strlen(text))); }

Ip6Address Ip6Address::operator&(const Ip6Address& mask) const
{
    Ip6Address result;
    for (int i = 0; i < 16; ++i)
        result.bytes[i] = bytes[i] & mask.bytes[i];
    result.prefix = prefix;
    return result;
}

bool Ip6Address::operator==(const Ip6Address& other) const { return memcmp(bytes, other.bytes, sizeof bytes) == 0; }

// Network byte order makes the byte comparison a numeric one. Networks at one address with
// different prefixes are neither less nor greater, so an ordered container takes them for the same
// key.
bool Ip6Address::operator<(const Ip6Address& other) const { return memcmp(bytes, other.bytes, sizeof bytes) < 0; }

ostream& operator<<(ostream& out, const Ip6Address& address) { return out << address.toString(false); }
