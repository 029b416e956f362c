#include "gen/slots/word_index.h"

#include "foundation/assertion.h"

namespace {

// The first eight bytes of a text as one number (zeros past its end); the
// rest after them.
inline uint64_t headOf(const char* text, const char*& rest)
{
    uint64_t head = 0;
    uint32_t n = 0;
    for (; n < 8 && text[n]; ++n)
        head |= uint64_t(static_cast<unsigned char>(text[n])) << (8 * n);
    rest = text + n;
    return head;
}

inline uint32_t slotOf(uint64_t head, uint64_t multiplier, uint32_t bits)
{
    return static_cast<uint32_t>((head * multiplier) >> (64 - bits));
}

// The k-th multiplier tried: odd, its high bits (those a row is taken from)
// well mixed.
inline uint64_t multiplierAt(uint32_t k) { return (0x9E3779B97F4A7C15ull + k * 0xD6E8FEB86659FD93ull) | 1u; }

} // namespace

WordIndex::WordIndex(uint32_t count, const char* (*word)(uint32_t))
    : bits(1), mask(0), multiplier(multiplierAt(0)), rows(), heads(), rests()
{
    ZV_ASSERT("gen/slots", count <= MAX_WORDS);
    while ((1u << bits) < ROWS_PER_WORD * count && bits < MAX_BITS)
        ++bits;
    mask = (1u << bits) - 1;
    for (uint32_t i = 0; i < count; ++i) {
        const char* text = word(i);
        ZV_ASSERT("gen/slots", text && text[0]);
        heads[i] = headOf(text, rests[i]);
    }
    // Words of one head ("multinet..."): the later ones take the rows after
    // the first whatever the multiplier, and count for none.
    bool twin[MAX_WORDS] = {};
    for (uint32_t i = 0; i < count; ++i)
        for (uint32_t j = 0; j < i && !twin[i]; ++j)
            twin[i] = heads[j] == heads[i];
    multiplier = multiplierAt(0);
    uint32_t fewest = crowded(count, multiplier, twin);
    for (uint32_t k = 1; k < TRIES && fewest != 0; ++k) {
        const uint32_t n = crowded(count, multiplierAt(k), twin);
        if (n < fewest) {
            fewest = n;
            multiplier = multiplierAt(k);
        }
    }
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t at = slotOf(heads[i], multiplier, bits);
        while (rows[at] != 0)
            at = (at + 1) & mask;
        rows[at] = static_cast<uint8_t>(i + 1);
    }
    // Distinct words: each is found at its own position.
    for (uint32_t i = 0; i < count; ++i)
        ZV_ASSERT("gen/slots", find(word(i)) == i);
}

uint32_t WordIndex::crowded(uint32_t count, uint64_t by, const bool* twin) const
{
    uint64_t taken[(1u << MAX_BITS) / 64] = {};
    uint32_t n = 0;
    for (uint32_t i = 0; i < count; ++i) {
        if (twin[i])
            continue;
        const uint32_t at = slotOf(heads[i], by, bits);
        const uint64_t bit = 1ull << (at % 64);
        if (taken[at / 64] & bit)
            ++n;
        taken[at / 64] |= bit;
    }
    return n;
}

uint32_t WordIndex::find(const char* text) const
{
    if (!text)
        return NOT_FOUND;
    const char* rest;
    const uint64_t head = headOf(text, rest);
    for (uint32_t at = slotOf(head, multiplier, bits);; at = (at + 1) & mask) {
        const uint32_t row = rows[at];
        if (row == 0)
            return NOT_FOUND;
        if (heads[row - 1] != head)
            continue;
        // Equal heads: both end within eight bytes (a zero in the head), or
        // both go on and their rests are compared.
        if ((head >> 56) == 0)
            return row - 1;
        const char* w = rests[row - 1];
        const char* t = rest;
        while (*w && *w == *t) {
            ++w;
            ++t;
        }
        if (*w == *t)
            return row - 1;
    }
}
