#include "gen/slots/word_index.h"

#include "foundation/assertion.h"
#include "foundation/base.h"

namespace {

// The bytes after the sixteenth folded into one number, never 0 (its low
// bit set) when there are any. Out of line: few words are that long.
ZV_NOINLINE uint32_t restOf(const char* rest)
{
    uint64_t folded = 0;
    for (; *rest; ++rest)
        folded = (folded ^ static_cast<unsigned char>(*rest)) * 0x100000001B3ull;
    return static_cast<uint32_t>(folded >> 32) | 1u;
}

// A text read as a lookup reads it: its first sixteen bytes as two numbers
// (zeros past its end), and the bytes after them folded.
struct TextBytes {
    uint64_t head;
    uint64_t next;
    uint32_t more; // 0 when the text ends within sixteen bytes
};

inline TextBytes bytesOf(const char* text)
{
    uint64_t head = 0;
    uint64_t next = 0;
    uint32_t n = 0;
    // Each byte by its place, so that the loop unrolls into sixteen loads
    // and one exit at the text's end.
    for (; n < 16; ++n) {
        const uint64_t c = static_cast<unsigned char>(text[n]);
        if (!c)
            break;
        if (n < 8)
            head |= c << (8 * n);
        else
            next |= c << (8 * (n - 8));
    }
    return TextBytes{head, next, n == 16 && text[16] ? restOf(text + 16) : 0};
}

// One number of the three; texts of one head and different next bytes
// always differ in it (a rotation and an odd multiplication keep them
// apart), and its high half is folded into the low so that every byte
// reaches the product's bits a bucket and an entry are taken from.
inline uint64_t keyOf(const TextBytes& t)
{
    const uint64_t n = t.next * 0x9E3779B97F4A7C15ull ^ t.more;
    const uint64_t k = t.head ^ (n << 32 | n >> 32);
    return k ^ k >> 32;
}

// The k-th multiplier tried: odd, its high bits (those a bucket and an
// entry are taken from) well mixed.
inline uint64_t multiplierAt(uint32_t k) { return (0xD6E8FEB86659FD93ull + k * 0x9E3779B97F4A7C15ull) | 1u; }

// Whether a word and a text go on alike after their sixteenth byte.
ZV_NOINLINE bool sameRest(const char* (*word)(uint32_t), uint32_t position, const char* text)
{
    const char* w = word(position) + 16;
    const char* t = text + 16;
    while (*w && *w == *t) {
        ++w;
        ++t;
    }
    return *w == *t;
}

} // namespace

WordIndex::WordIndex(uint32_t count, const char* (*word)(uint32_t), uint64_t (*tag)(uint32_t))
    : word(word), multiplier(0), entryMask(0), bucketShift(0), baseShift(0), displacements(), entries()
{
    ZV_ASSERT("gen/slots", count <= MAX_WORDS);
    uint64_t keys[MAX_WORDS];
    for (uint32_t i = 0; i < count; ++i) {
        const char* text = word(i);
        ZV_ASSERT("gen/slots", text && text[0]);
        keys[i] = keyOf(bytesOf(text));
    }
    // As few entries as hold the words; twice as many when no multiplier
    // places them all.
    uint32_t entryBits = 1;
    while ((1u << entryBits) < count)
        ++entryBits;
    bool placed = false;
    for (; !placed && entryBits <= MAX_ENTRY_BITS; ++entryBits) {
        const uint32_t bucketBits = entryBits > MAX_BUCKET_BITS ? MAX_BUCKET_BITS : entryBits > 1 ? entryBits - 1 : 1;
        entryMask = (1u << entryBits) - 1;
        bucketShift = 64 - bucketBits;
        baseShift = bucketShift - entryBits;
        for (uint32_t k = 0; k < TRIES && !placed; ++k)
            placed = place(count, keys, multiplierAt(k));
    }
    ZV_ASSERT("gen/slots", placed);
    for (uint32_t at = 0; at <= entryMask; ++at) {
        Entry& e = entries[at];
        if (e.position != NOT_FOUND) {
            const TextBytes t = bytesOf(word(e.position));
            e.head = t.head;
            e.next = t.next;
            e.more = t.more;
            e.tag = tag ? tag(e.position) : 0;
        }
    }
    // Distinct words: each is found at its own position.
    for (uint32_t i = 0; i < count; ++i)
        ZV_ASSERT("gen/slots", find(word(i)) == i);
}

bool WordIndex::place(uint32_t count, const uint64_t* keys, uint64_t by)
{
    const uint32_t buckets = 1u << (64 - bucketShift);
    uint8_t bucketOf[MAX_WORDS];
    uint8_t baseOf[MAX_WORDS];
    uint32_t sizes[1u << MAX_BUCKET_BITS] = {};
    uint32_t largest = 0;
    for (uint32_t i = 0; i < count; ++i) {
        const uint64_t x = keys[i] * by;
        bucketOf[i] = static_cast<uint8_t>(x >> bucketShift);
        baseOf[i] = static_cast<uint8_t>((x >> baseShift) & entryMask);
        const uint32_t size = ++sizes[bucketOf[i]];
        largest = size > largest ? size : largest;
    }
    uint32_t positionAt[1u << MAX_ENTRY_BITS];
    for (uint32_t e = 0; e <= entryMask; ++e)
        positionAt[e] = NOT_FOUND;
    uint8_t shift[1u << MAX_BUCKET_BITS] = {};
    // The crowded buckets first, while most entries are free; a bucket of
    // one always finds a free entry, since its displacements reach them all.
    for (uint32_t size = largest; size > 0; --size)
        for (uint32_t b = 0; b < buckets; ++b) {
            if (sizes[b] != size)
                continue;
            uint32_t members[MAX_WORDS];
            uint32_t n = 0;
            for (uint32_t i = 0; i < count; ++i)
                if (bucketOf[i] == b)
                    members[n++] = i;
            bool found = false;
            for (uint32_t d = 0; d <= entryMask && !found; ++d) {
                uint32_t m = 0;
                for (; m < n && positionAt[baseOf[members[m]] ^ d] == NOT_FOUND; ++m)
                    positionAt[baseOf[members[m]] ^ d] = members[m];
                found = m == n;
                if (found)
                    shift[b] = static_cast<uint8_t>(d);
                else // take back what this displacement placed
                    while (m-- > 0)
                        positionAt[baseOf[members[m]] ^ d] = NOT_FOUND;
            }
            if (!found)
                return false;
        }
    multiplier = by;
    for (uint32_t b = 0; b < buckets; ++b)
        displacements[b] = shift[b];
    for (uint32_t e = 0; e <= entryMask; ++e) {
        entries[e] = Entry();
        // A free entry's head has a zero byte before others, as no text's
        // has: no text, the empty one included, matches it.
        entries[e].head = positionAt[e] == NOT_FOUND ? ~uint64_t(0) << 8 : 0;
        entries[e].position = positionAt[e];
    }
    return true;
}

uint32_t WordIndex::find(const char* text, uint64_t* tag) const
{
    if (!text)
        return NOT_FOUND;
    const TextBytes t = bytesOf(text);
    const uint64_t x = keyOf(t) * multiplier;
    const Entry& e = entries[((x >> baseShift) & entryMask) ^ displacements[x >> bucketShift]];
    if (e.head != t.head || e.next != t.next || e.more != t.more)
        return NOT_FOUND;
    // Equal in sixteen bytes and both going on: the bytes after them alike.
    if (e.more && !sameRest(word, e.position, text))
        return NOT_FOUND;
    if (tag)
        *tag = e.tag;
    return e.position;
}
