#include "views/text_order.h"

#include "views/counted_address.h"
#include "views/number_reader.h"

#include <string.h>

namespace {

uint32_t firstNonZeroDigit(const char* s, uint32_t n)
{
    for (uint32_t i = 0; i < n; ++i) {
        if (s[i] >= '1' && s[i] <= '9')
            return i;
    }
    return string::npos;
}

// Reads the address a text names, or the address before its last ":" (an
// address with a port).
bool readAddressOrWithPort(textref text, Ip6Address& out)
{
    if (readIp6OrDotted(text.data(), text.length(), out))
        return true;
    for (uint32_t i = text.length(); i > 0; --i) {
        if (text[i - 1] == ':')
            return readIp6OrDotted(text.data(), i - 1, out);
    }
    return false;
}

// The address cut to its group's network: /24 for IPv4, /32 for IPv6.
void cutToGroup(Ip6Address& address)
{
    if (address.isV4Mapped())
        address.bytes[15] = 0;
    else
        memset(address.bytes + 4, 0, 12);
}

} // namespace

namespace {

bool isRunStart(char c) { return c >= '1' && c <= '9'; }

// The decimal run at the start of the text as strtoul reads it there, with
// its length; 0xFFFFFFFF for a run beyond 32 bits (strtoul clamps to it).
uint32_t readRun(const char* s, uint32_t n, uint32_t* used)
{
    uint64_t v = 0;
    uint32_t i = 0;
    for (; i < n && isDigitChar(s[i]); ++i) {
        if (v <= 0xFFFFFFFFu)
            v = v * 10 + static_cast<uint32_t>(s[i] - '0');
    }
    *used = i;
    return v > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<uint32_t>(v);
}

} // namespace

// One pass over the common prefix: up to the first difference or the first
// run start, no byte before it holds a digit 1 to 9 in either text, so both
// texts' first runs start at the same place exactly when both have one there.
bool naturalLess(textref a, textref b)
{
    const char* pa = a.data();
    const char* pb = b.data();
    uint32_t na = a.length();
    uint32_t nb = b.length();
    for (;;) {
        uint32_t n = na < nb ? na : nb;
        uint32_t i = 0;
        while (i < n && pa[i] == pb[i] && !isRunStart(pa[i]))
            ++i;
        // Bytes that differ behind no run start decide by themselves when
        // their high bits agree: the prefix order (unsigned) and the plain
        // order (signed) then give the same answer.
        if (i < n && !isRunStart(pa[i]) && !isRunStart(pb[i]) && ((pa[i] ^ pb[i]) & 0x80) == 0)
            return pa[i] < pb[i];
        if (i == n || !isRunStart(pa[i]) || !isRunStart(pb[i])) {
            // The runs (if any) start behind a difference: the prefixes decide
            // only when both runs start at one place, else the plain order.
            uint32_t at = firstNonZeroDigit(pa + i, na - i);
            if (at != string::npos && firstNonZeroDigit(pb + i, nb - i) == at) {
                int prefix = memcmp(pa + i, pb + i, at);
                if (prefix != 0)
                    return prefix < 0;
            }
            return compareText(textref(pa, na), textref(pb, nb)) < 0;
        }
        uint32_t endA = 0;
        uint32_t endB = 0;
        uint32_t x = readRun(pa + i, na - i, &endA);
        uint32_t y = readRun(pb + i, nb - i, &endB);
        if (x == 0xFFFFFFFFu || y == 0xFFFFFFFFu)
            return compareText(a, b) < 0;
        if (x != y)
            return x < y;
        pa += i + endA;
        na -= i + endA;
        pb += i + endB;
        nb -= i + endB;
    }
}

namespace {

// The text ends at its length or at its first blank.
inline bool atVersionEnd(const char* p, const char* end) { return p == end || *p == ' '; }

// A decimal number at p (digits only); false when there is none. A number
// beyond 32 bits stands at 0xFFFFFFFF, as strtoul reads it. Up to nine
// digits cannot leave 32 bits, so only longer runs are read again clamped.
inline bool readVersionPart(const char*& p, const char* end, uint32_t& value)
{
    if (p == end)
        return false;
    uint32_t d = static_cast<uint32_t>(static_cast<unsigned char>(*p)) - '0';
    if (d > 9)
        return false;
    const char* start = p;
    uint32_t v = d;
    ++p;
    while (p != end && (d = static_cast<uint32_t>(static_cast<unsigned char>(*p)) - '0') <= 9) {
        v = v * 10 + d;
        ++p;
    }
    if (p - start > 9) {
        uint64_t wide = 0;
        for (const char* q = start; q != p && wide <= 0xFFFFFFFFu; ++q)
            wide = wide * 10 + static_cast<uint32_t>(*q - '0');
        v = wide > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<uint32_t>(wide);
    }
    value = v;
    return true;
}

inline bool wordAt(const char* p, const char* end, const char* word, uint32_t length)
{
    return static_cast<uint32_t>(end - p) >= length && memcmp(p, word, length) == 0;
}

// The kind letter and flag of the word at p, and its length; 0 for none.
// No word holds a blank, so one that reaches past the first blank fails.
inline uint32_t versionWord(const char* p, const char* end, uint32_t* kind, uint32_t* flag)
{
    *flag = 0;
    switch (*p) {
    case 'a': *kind = 'a'; return wordAt(p, end, "alpha", 5) ? 5 : 0;
    case 'b': *kind = 'b'; return wordAt(p, end, "beta", 4) ? 4 : 0;
    case 'r': *kind = 'c'; return end - p >= 2 && p[1] == 'c' ? 2 : 0;
    case 'f': *kind = 'f'; return wordAt(p, end, "final", 5) ? 5 : 0;
    case 't':
        *kind = 'f';
        *flag = 0x80;
        return wordAt(p, end, "test", 4) ? 4 : 0;
    default: return 0;
    }
}

} // namespace

// One pass: the first blank ends the text wherever the reading meets it.
// The forms without a word ("6.41", "6.40.1") leave at their end at once.
uint32_t versionNumberByBytes(textref whole)
{
    const char* p = whole.data();
    const char* end = p + whole.length();
    uint32_t major = 0, minor = 0, patch = 0;
    if (!readVersionPart(p, end, major) || p == end || *p != '.')
        return 0;
    ++p;
    if (!readVersionPart(p, end, minor))
        return 0;
    const uint32_t high = (major << 24) | (minor << 16);
    if (atVersionEnd(p, end))
        return high | ('f' << 8);
    bool hasPatch = false;
    if (*p == '.') {
        ++p;
        if (!readVersionPart(p, end, patch))
            return 0;
        if (atVersionEnd(p, end))
            return high | ('f' << 8) | patch;
        hasPatch = true;
    }
    uint32_t kind = 'f';
    uint32_t flag = 0;
    uint32_t used = versionWord(p, end, &kind, &flag);
    if (used == 0)
        return 0;
    p += used;
    uint32_t low = patch;
    if (!atVersionEnd(p, end)) {
        if (flag || (hasPatch && patch != 0))
            return 0;
        if (!readVersionPart(p, end, low) || !atVersionEnd(p, end))
            return 0;
    }
    return high | (kind << 8) | (low | flag);
}

bool addressLess(textref a, textref b)
{
    Ip6Address x, y;
    if (readIp6OrDotted(a.data(), a.length(), x) && readIp6OrDotted(b.data(), b.length(), y) && x != y)
        return memcmp(x.bytes, y.bytes, 16) < 0;
    return compareText(a, b) < 0;
}

uint32_t firstLetterCategory(textref text)
{
    if (text.empty())
        return 0;
    unsigned char c = static_cast<unsigned char>(text[0]);
    return c >= 'a' && c <= 'z' ? c - ('a' - 'A') : c;
}

string firstLetterName(textref text)
{
    uint32_t c = firstLetterCategory(text);
    return c ? string(1, static_cast<char>(c)) : string();
}

uint32_t addressCategory(textref text)
{
    if (text.empty())
        return 0;
    Ip6Address address;
    if (!readAddressOrWithPort(text, address))
        return firstLetterCategory(text);
    cutToGroup(address);
    uint32_t group;
    memcpy(&group, address.bytes + (address.isV4Mapped() ? 12 : 0), 4);
    return group;
}

string addressCategoryName(textref text)
{
    if (text.empty())
        return string();
    Ip6Address address;
    if (!readAddressOrWithPort(text, address))
        return firstLetterName(text);
    cutToGroup(address);
    return address.isV4Mapped() ? address.getV4().toString() : address.toString(false);
}
