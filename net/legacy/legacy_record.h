#pragma once
// Records of the legacy session, the same in both directions: a 16-bit
// big-endian length N, the 10-byte check value, then N encrypted "M2" bytes.
#include <stdint.h>

#include "foundation/vector.h"

class FeedbackRc4;

enum : uint32_t { LEGACY_RECORD_HEAD = 12, LEGACY_RECORD_MAX = 0xFFFF };

// Appends the sealed record of the n bytes to out; refuses (answers false,
// touches neither out nor the state) a body over LEGACY_RECORD_MAX bytes.
[[nodiscard]] bool sealLegacyRecord(FeedbackRc4& state, const unsigned char* data, uint32_t n,
                                    vector<unsigned char>& out);

// Collects channel bytes and opens whole records from them.
class LegacyRecordReader {
public:
    enum Status { NEED_MORE, RECORD, GARBAGE, DECRYPTION_FAILED };

    void append(const unsigned char* data, uint32_t length);
    // Opens the record at the front when all of it is here. A front shorter
    // than a head is garbage: a record's first frame brings its whole head.
    // After GARBAGE or DECRYPTION_FAILED the reader holds nothing.
    [[nodiscard]] Status next(FeedbackRc4& state, vector<unsigned char>& plaintext);
    uint32_t pending() const { return buffer.size(); }
    void clear() { buffer.clear(); }

private:
    vector<unsigned char> buffer;
};
