/*
 * Converts a six-byte hardware address between text, raw bytes and a 64-bit number, and compares
 * addresses. The bytes are kept in written order, first byte most significant, and the text and
 * number conversions rely on that. Parsing first checks the whole text and counts its groups, then
 * uses the count to decide how many bytes a group may fill.
 */
#include "foundation/mac_address.h"

#include "foundation/hex_digit.h"

#include <stdio.h>
#include <string.h>

const MacAddress MacAddress::broadcast = MacAddress::fromU64(0xFFFFFFFFFFFFull);

namespace {

bool isSeparator(char c) { return c == '-' || c == '.' || c == ':'; }

// Bytes per group for each group count (index = number of groups).
const uint32_t kGroupBytes[7] = {0, 1, 3, 2, 1, 1, 1};

} // namespace

MacAddress::MacAddress() { memset(bytes, 0, sizeof bytes); }

MacAddress::MacAddress(const vector<unsigned char>& from)
{
    // A vector of any other length gives the all-zero address, which isZero() reports.
    if (from.size() == sizeof bytes)
        memcpy(bytes, from.data(), sizeof bytes);
    else
        memset(bytes, 0, sizeof bytes);
}

string MacAddress::toString() const
{
    // Six pairs of digits, five colons and the terminating zero make 18.
    char text[18];
    snprintf(text, sizeof text, "%02X:%02X:%02X:%02X:%02X:%02X", bytes[0], bytes[1], bytes[2], bytes[3], bytes[4],
             bytes[5]);
    return string(text);
}

// Reads only [text, text + length) up to the first NUL; each group is measured
// before its bytes are written, and no write goes past the six-byte scratch
// buffer, so no length in the text is trusted.
bool MacAddress::parse(const char* text, uint32_t length)
{
    uint32_t end = 0;
    // The length is tested before the character, so text needs no NUL within length.
    while (end < length && text[end] != '\0')
        ++end;
    if (end == 0)
        return false;

    char separator = 0;
    uint32_t separators = 0;
    for (uint32_t i = 0; i < end; ++i) {
        char c = text[i];
        if (isSeparator(c)) {
            // Refuses an empty group: a separator at either end or two in a row.
            if (i == 0 || i + 1 == end || isSeparator(text[i - 1]))
                return false;
            if (separator && c != separator)
                return false;
            separator = c;
            // At most five separators means at most six groups, which keeps the index into
            // kGroupBytes in range.
            if (++separators > 5)
                return false;
        } else if (hexDigit(c) < 0) {
            return false;
        }
    }

    uint32_t groups = separators + 1;
    uint32_t maxBytes;
    uint32_t minBytes;
    // Dotted groups are capped but not padded, so "0011.2233.4455" passes while "1.2.3" fills
    // three bytes and fails the final count. Other separators pad short groups with leading zero
    // bytes: "1-2" becomes 00:00:01:00:00:02.
    if (separator == '.') {
        maxBytes = kGroupBytes[groups];
        minBytes = 0;
    } else if (separator == ':' && groups == 3) {
        maxBytes = 6;
        minBytes = 2;
    } else {
        maxBytes = 6;
        minBytes = kGroupBytes[groups];
    }

    unsigned char out[6];
    uint32_t filled = 0;
    uint32_t i = 0;
    while (i < end) {
        uint32_t start = i;
        while (i < end && !isSeparator(text[i]))
            ++i;
        uint32_t digits = i - start;
        uint32_t need = (digits + 1) / 2;
        uint32_t space = 6 - filled;
        uint32_t room = maxBytes < space ? maxBytes : space;
        if (space == 0 || need > room)
            return false;
        // Padding is limited to the space left: in "11223344-5" the first group takes four bytes,
        // so the second is padded to two, not three, giving 11:22:33:44:00:05.
        uint32_t least = room < minBytes ? room : minBytes;
        // least is counted down rather than need up, because need is the number of bytes the
        // digits themselves will fill.
        while (need < least) {
            out[filled++] = 0;
            --least;
        }
        for (uint32_t d = 0; d + 1 < digits; d += 2)
            out[filled++] = static_cast<unsigned char>(hexDigit(text[start + d]) * 16 + hexDigit(text[start + d + 1]));
        // An odd last digit becomes a byte of its own, so "123" gives 12 03.
        if (digits & 1)
            out[filled++] = static_cast<unsigned char>(hexDigit(text[start + digits - 1]));
        ++i; // past the separator
    }
    if (filled != 6)
        return false;
    // Copied only on success; a failed parse leaves the address as it was.
    memcpy(bytes, out, sizeof bytes);
    return true;
}

// Bytes compare as unsigned from the first on, the same order as the toU64() values.
int MacAddress::compare(const MacAddress& a, const MacAddress& b)
{
    for (int i = 0; i < 6; ++i) {
        if (a.bytes[i] != b.bytes[i])
            return a.bytes[i] < b.bytes[i] ? -1 : 1;
    }
    return 0;
}

bool MacAddress::isZero() const
{
    for (unsigned char b : bytes) {
        if (b != 0)
            return false;
    }
    return true;
}

bool MacAddress::isBroadcast() const
{
    for (unsigned char b : bytes) {
        if (b != 0xFF)
            return false;
    }
    return true;
}

uint64_t MacAddress::toU64() const
{
    uint64_t value = 0;
    for (unsigned char b : bytes)
        value = (value << 8) | b;
    return value;
}

// Takes the low 48 bits, last byte first, and drops the upper 16; 0x0102 gives 00:00:00:00:01:02.
MacAddress MacAddress::fromU64(uint64_t value)
{
    MacAddress mac;
    for (int i = 5; i >= 0; --i) {
        mac.bytes[i] = static_cast<unsigned char>(value & 0xFF);
        value >>= 8;
    }
    return mac;
}
