#include "views/text_order.h"

#include "views/counted_address.h"
#include "views/number_reader.h"

#include <string.h>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

// One pass: the first blank ends the text wherever the reading meets it.
// The forms without a word ("6.41", "6.40.1") leave at their end at once.
// Out of line, so that the word reader in front of it saves no registers.
__attribute__((noinline)) uint32_t versionNumberByBytes(textref whole)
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

} // namespace

#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__

namespace {

// Texts of 4 to 8 bytes in the common shapes ("6.23", "6.23.4", "7.12rc",
// "7.12rc3", every part of one or two digits) are read from one word, with
// no loop over the bytes: the places of the bytes that are no digit, and the
// length, pick a shape from a table, which says what those bytes must be and
// where each part ends. Any other text goes to the byte reader, so the two
// read every text alike. Only the text's own bytes are loaded.
struct VersionShape {
    uint64_t separators = 0; // the bytes that are no digit, as the shape has them
    uint64_t mask = 0;       // 0xFF over those bytes
    uint32_t kind = 0;       // the kind letter << 8
    uint8_t ends[3] = {};    // the last byte of major, minor and the low part
};

// The table's index: bit i for each byte i of the text that is no digit,
// and bit n for the end of a text of n bytes.
const uint32_t kShapeIndexes = 512;

struct VersionShapes {
    VersionShape shapes[kShapeIndexes];
    uint32_t limits[9]; // the index bits of a text of n bytes

    constexpr VersionShapes() : shapes(), limits()
    {
        for (uint32_t n = 0; n < 9; ++n)
            limits[n] = (2u << n) - 1;
        for (uint32_t index = 0; index < kShapeIndexes; ++index) {
            VersionShape& shape = shapes[index];
            // No shape: the first byte must be 1. Where it is a digit, that
            // never matches, so the byte reader reads the text; where it is
            // none, the text is no version and every part reads as 0.
            shape.separators = 1;
            shape.mask = 0xFF;
            uint32_t n = 0;
            while ((index >> (n + 1)) != 0)
                ++n;
            uint32_t places[8] = {};
            uint32_t count = 0;
            for (uint32_t i = 0; i < n; ++i) {
                if (index & (1u << i))
                    places[count++] = i;
            }
            if (n < 4 || count == 0 || count > 3 || places[0] == 0)
                continue;
            const uint32_t dot = places[0];
            const uint32_t second = count > 1 ? places[1] : n;
            const bool rc = count == 3;
            if (rc && places[2] != second + 1)
                continue;
            const uint32_t lowStart = count == 1 ? n : second + (rc ? 2 : 1);
            const uint32_t lowLength = n - lowStart;
            // Parts of one or two digits; "rc" may end the text, "." not.
            if (dot > 2 || second - dot - 1 < 1 || second - dot - 1 > 2 || lowLength > 2 ||
                (count == 2 && lowLength == 0))
                continue;
            shape.separators = uint64_t('.') << (8 * dot);
            shape.mask = uint64_t(0xFF) << (8 * dot);
            if (count > 1) {
                shape.separators |= uint64_t(rc ? 'r' : '.') << (8 * second);
                shape.mask |= uint64_t(0xFF) << (8 * second);
            }
            if (rc) {
                shape.separators |= uint64_t('c') << (8 * (second + 1));
                shape.mask |= uint64_t(0xFF) << (8 * (second + 1));
            }
            shape.kind = (rc ? 'c' : 'f') << 8;
            shape.ends[0] = static_cast<uint8_t>(dot - 1);
            shape.ends[1] = static_cast<uint8_t>(second - 1);
            // No low part: a byte whose value is 0 (the "c", or the second
            // zero byte behind the text).
            shape.ends[2] = static_cast<uint8_t>(lowLength ? n - 1 : rc ? second + 1 : n + 1);
        }
    }
};

constexpr VersionShapes kVersionShapes;

// The digits of w: bit i for each byte i that is a digit (none behind a
// text shorter than eight bytes). And its tens: each byte its digit plus
// ten times the digit before it, where bytes that are no digit count as 0.
// That is at most 99, so no byte carries, and a part of one or two digits
// is the byte at its last digit.
#if defined(__SSE2__)

// The classes in vector registers, which leaves the integer units free.
inline uint32_t readWord(uint64_t w, uint8_t tens[8])
{
    const __m128i values = _mm_sub_epi8(_mm_set_epi64x(0, static_cast<long long>(w)), _mm_set1_epi8('0'));
    // A digit's value is at most 9; every other byte is above it, unsigned.
    const __m128i digit = _mm_cmpeq_epi8(_mm_subs_epu8(values, _mm_set1_epi8(9)), _mm_setzero_si128());
    uint64_t digits;
    _mm_storel_epi64(reinterpret_cast<__m128i*>(&digits), _mm_and_si128(values, digit));
    const uint64_t sums = digits * 0xA01; // digit + (10 * digit) << 8
    memcpy(tens, &sums, 8);
    return static_cast<uint32_t>(_mm_movemask_epi8(digit)); // bytes 8-15 hold no digit
}

#else

inline uint32_t readWord(uint64_t w, uint8_t tens[8])
{
    const uint64_t every = 0x0101010101010101ull;
    // Below 0x80, adding 0x76 reaches the high bit exactly from 10 on, and
    // the low seven bits alone never carry into the next byte.
    const uint64_t t = w ^ (0x30 * every);
    const uint64_t high = (((t & (0x7F * every)) + 0x76 * every) | t) & (0x80 * every);
    const uint64_t digits = w & ~((high >> 7) * 0xFF) & (0x0F * every);
    const uint64_t sums = digits * 0xA01; // digit + (10 * digit) << 8
    memcpy(tens, &sums, 8);
    // The eight high bits gathered into bits 56-63: the multiply's partial
    // products land on distinct bits.
    return ~static_cast<uint32_t>((high * 0x0002040810204081ull) >> 56) & 0xFF;
}

#endif

inline bool versionNumberOfWord(const char* p, uint32_t n, uint32_t& number)
{
    if (n - 4 > 4)
        return false;
    uint32_t first, last;
    memcpy(&first, p, 4);
    memcpy(&last, p + n - 4, 4); // overlaps first with the same bytes
    const uint64_t w = first | (static_cast<uint64_t>(last) << (8 * (n - 4)));
    uint8_t tens[8];
    // Of the limit's bits, those of no digit: the index.
    const VersionShape& shape = kVersionShapes.shapes[readWord(w, tens) ^ kVersionShapes.limits[n]];
    if (((w ^ shape.separators) & shape.mask) != 0)
        return false;
    number = (static_cast<uint32_t>(tens[shape.ends[0]]) << 24) | (static_cast<uint32_t>(tens[shape.ends[1]]) << 16) |
             shape.kind | tens[shape.ends[2]];
    return true;
}

} // namespace

uint32_t versionNumber(textref text)
{
    uint32_t number;
    if (versionNumberOfWord(text.data(), text.length(), number))
        return number;
    return versionNumberByBytes(text);
}

#else

uint32_t versionNumber(textref text) { return versionNumberByBytes(text); }

#endif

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
