#pragma once
// The version numbers of short texts in the common shapes, read from one
// word with no loop over the bytes. Inline: table sorts compare versions in
// their innermost loops.
//
// Texts of 4 to 8 bytes ("6.23", "6.23.4", "7.12rc", "7.12rc3", every part
// of one or two digits): the places of the bytes that are no digit, and the
// length, pick a shape from a table, which says what those bytes must be and
// where each part ends. Any other text is left to the byte reader, so the
// two read every text alike. Only the text's own bytes are loaded.
#include <stdint.h>
#include <string.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

struct VersionShape {
    uint64_t separators; // the bytes that are no digit, as the shape has them
    uint64_t mask;       // 0xFF over those bytes
    uint32_t kind;       // the kind letter << 8
    uint8_t ends[3];     // the last byte of major, minor and the low part
};

// Indexed by bit i for each byte i of the text that is no digit, and bit n
// for the end of a text of n bytes.
struct VersionShapeTable {
    VersionShape shapes[512];
    uint32_t limits[9]; // the index bits of a text of n bytes
};

extern const VersionShapeTable kVersionShapes;

// The digits of w: bit i for each byte i that is a digit (none behind a
// text shorter than eight bytes). And its tens: each byte its digit plus
// ten times the digit before it, where bytes that are no digit count as 0.
// That is at most 99, so no byte carries, and a part of one or two digits
// is the byte at its last digit.
#if defined(__SSE2__)

// The classes in vector registers, which leaves the integer units free.
inline uint32_t versionWordDigits(uint64_t w, uint8_t tens[8])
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

inline uint32_t versionWordDigits(uint64_t w, uint8_t tens[8])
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

// The number of a text of n bytes at p, as versionNumber gives it; false
// for a text it leaves to the byte reader.
inline bool versionNumberOfWord(const char* p, uint32_t n, uint32_t& number)
{
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    if (n - 4 > 4)
        return false;
    uint32_t first, last;
    memcpy(&first, p, 4);
    memcpy(&last, p + n - 4, 4); // overlaps first with the same bytes
    const uint64_t w = first | (static_cast<uint64_t>(last) << (8 * (n - 4)));
    uint8_t tens[8];
    // Of the limit's bits, those of no digit: the index.
    const VersionShape& shape = kVersionShapes.shapes[versionWordDigits(w, tens) ^ kVersionShapes.limits[n]];
    if (((w ^ shape.separators) & shape.mask) != 0)
        return false;
    number = (static_cast<uint32_t>(tens[shape.ends[0]]) << 24) | (static_cast<uint32_t>(tens[shape.ends[1]]) << 16) |
             shape.kind | tens[shape.ends[2]];
    return true;
#else
    (void)p;
    (void)n;
    (void)number;
    return false;
#endif
}
