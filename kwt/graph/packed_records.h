#pragma once
// Where the records of a packed history array begin, kept between calls so
// that reading every record is linear instead of quadratic.
//
// A packed record is a time word and one value word per series; when any of
// those value words has its top bit set, one unused word and one
// continuation word per series follow. Only complete records count: one cut
// short by the end of the array is never read.
#include <stdint.h>

#include "foundation/vector.h"

class PackedRecords {
public:
    explicit PackedRecords(unsigned int series) : series(series), storage(nullptr) {}

    // Brings the positions up to the array. Storage or size changes are
    // always seen; with checkContents every word is compared with the words
    // the positions were found in, and the walk resumes at the first change.
    // Without it the call costs two comparisons, for reads in the middle of
    // a pass over all records.
    void sync(const vector<uint32_t>& words, bool checkContents)
    {
        if (checkContents || storage != words.data() || seen.size() != words.size())
            resync(words);
    }

    uint32_t count() const { return positions.size(); }
    // The index of the record's first value word; its time word is the one
    // before. record < count().
    uint32_t position(uint32_t record) const { return positions[record]; }

    // The value of a series in the complete record at position p.
    static uint64_t valueAt(const vector<uint32_t>& words, uint32_t p, unsigned int series, unsigned int s)
    {
        uint32_t v = words[p + s];
        if (!(v & 0x80000000u))
            return v;
        return (uint64_t(v & 0x7FFFFFFFu) << 31) | words[p + series + 1 + s];
    }
    // The number of words of the record at p, time word excluded, counting
    // the next record's time word; 0 when the record is cut short.
    static uint64_t extentAt(const vector<uint32_t>& words, uint64_t p, unsigned int series);

private:
    void resync(const vector<uint32_t>& words);
    void walkFrom(const vector<uint32_t>& words, uint32_t firstChanged);

    unsigned int series;
    const uint32_t* storage;
    vector<uint32_t> seen;
    vector<uint32_t> positions;
};
