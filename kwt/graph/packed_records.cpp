#include "kwt/graph/packed_records.h"

#include <string.h>

// Invariants: every kept position p has p + its extent - 1 <= seen.size(),
// so each record's value and continuation words lie inside the words it was
// found in; positions are increasing. Positions are 64-bit while walking so
// that a huge series count cannot wrap them.

uint64_t PackedRecords::extentAt(const vector<uint32_t>& words, uint64_t p, unsigned int series)
{
    uint64_t size = words.size();
    if (p + series > size)
        return 0;
    bool continued = false;
    for (unsigned int s = 0; s < series; ++s)
        if (words[static_cast<uint32_t>(p + s)] & 0x80000000u)
            continued = true;
    uint64_t extent = uint64_t(series) + 1;
    if (!continued)
        return extent;
    // The unused word and the continuation words must be there.
    if (p + 2 * uint64_t(series) + 1 > size)
        return 0;
    return 2 * extent;
}

void PackedRecords::walkFrom(const vector<uint32_t>& words, uint32_t firstChanged)
{
    // A record depends on its time word (p - 1) up to its last word; keep
    // those that end before the first changed word.
    uint32_t keep = 0;
    uint64_t next = 1;
    while (keep < positions.size()) {
        uint64_t p = positions[keep];
        uint64_t extent = extentAt(seen, p, series);
        if (p - 1 + extent > firstChanged)
            break;
        ++keep;
        next = p + extent;
    }
    positions.erase(positions.begin() + keep, positions.end());
    uint64_t size = words.size();
    while (next <= size) {
        uint64_t extent = extentAt(words, next, series);
        if (extent == 0)
            break;
        positions.push_back(static_cast<uint32_t>(next));
        next += extent;
    }
    seen = words;
    storage = words.data();
}

void PackedRecords::resync(const vector<uint32_t>& words)
{
    bool same = storage == words.data() && seen.size() == words.size();
    if (same && (words.empty() || memcmp(seen.data(), words.data(), words.size() * sizeof(uint32_t)) == 0))
        return;
    uint32_t common = seen.size() < words.size() ? seen.size() : words.size();
    uint32_t first = 0;
    const uint32_t* a = seen.data();
    const uint32_t* b = words.data();
    while (first < common && a[first] == b[first])
        ++first;
    walkFrom(words, first);
}
