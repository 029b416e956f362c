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

inline uint32_t slotOf(uint64_t head, uint32_t bits)
{
    return static_cast<uint32_t>((head * 0x9E3779B97F4A7C15ull) >> (64 - bits));
}

} // namespace

WordIndex::WordIndex(uint32_t count, const char* (*word)(uint32_t)) : bits(1), mask(0), rows(), heads(), rests()
{
    ZV_ASSERT("gen/slots", count <= MAX_WORDS);
    while ((1u << bits) < 2 * count)
        ++bits;
    mask = (1u << bits) - 1;
    for (uint32_t i = 0; i < count; ++i) {
        const char* text = word(i);
        ZV_ASSERT("gen/slots", text && text[0] && find(text) == NOT_FOUND);
        heads[i] = headOf(text, rests[i]);
        uint32_t at = slotOf(heads[i], bits);
        while (rows[at] != 0)
            at = (at + 1) & mask;
        rows[at] = static_cast<uint8_t>(i + 1);
    }
}

uint32_t WordIndex::find(const char* text) const
{
    if (!text)
        return NOT_FOUND;
    const char* rest;
    const uint64_t head = headOf(text, rest);
    for (uint32_t at = slotOf(head, bits);; at = (at + 1) & mask) {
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
