#include "net/legacy/legacy_record.h"

#include <string.h>

#include "net/crypto/feedback_rc4.h"
#include "net/crypto/wipe.h"

bool sealLegacyRecord(FeedbackRc4& state, const unsigned char* data, uint32_t n, vector<unsigned char>& out)
{
    if (n > LEGACY_RECORD_MAX)
        return false;
    uint32_t at = out.size();
    out.resize(at + LEGACY_RECORD_HEAD + n);
    unsigned char* record = out.data() + at;
    record[0] = static_cast<unsigned char>(n >> 8);
    record[1] = static_cast<unsigned char>(n);
    if (n)
        memcpy(record + LEGACY_RECORD_HEAD, data, n);
    state.encryptAndTag(record + LEGACY_RECORD_HEAD, n, record + 2);
    return true;
}

void LegacyRecordReader::append(const unsigned char* data, uint32_t length)
{
    if (length)
        buffer.insert(buffer.end(), data, data + length);
}

// Invariants: nothing is read before the 12 head bytes are held; the length
// is 16 bits, so a record is at most 12 + 65535 bytes and is opened only once
// every one of them is held; bytes leave the buffer only as whole records.
LegacyRecordReader::Status LegacyRecordReader::next(FeedbackRc4& state, vector<unsigned char>& plaintext)
{
    uint32_t held = buffer.size();
    if (held == 0)
        return NEED_MORE;
    if (held < LEGACY_RECORD_HEAD) {
        buffer.clear();
        return GARBAGE;
    }
    const unsigned char* p = buffer.data();
    uint32_t n = (static_cast<uint32_t>(p[0]) << 8) | p[1];
    if (held - LEGACY_RECORD_HEAD < n)
        return NEED_MORE;
    plaintext.resize(n);
    if (n)
        memcpy(plaintext.data(), p + LEGACY_RECORD_HEAD, n);
    bool good = state.decryptAndCheck(p + 2, plaintext.data(), n);
    if (!good) {
        wipe(plaintext.data(), n);
        plaintext.clear();
        buffer.clear();
        return DECRYPTION_FAILED;
    }
    buffer.erase(buffer.begin(), buffer.begin() + LEGACY_RECORD_HEAD + n);
    return RECORD;
}
