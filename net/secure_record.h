#pragma once
// Sealed records of the secure session on its channel: a 16-bit body length
// (most significant byte first), the 16-byte IV, then the body sealed by the
// record cipher (the "M2" bytes of one message, their MAC and padding).
#include <stdint.h>

#include "foundation/message.h"
#include "foundation/vector.h"
#include "net/crypto/cbc_hmac_cipher.h"

enum { RECORD_IV_LENGTH = 16, RECORD_HEAD_LENGTH = 2 + RECORD_IV_LENGTH, RECORD_MAX_BODY = 0xFFFF };

// A cipher over a 36-byte key block: AES-128 key, then HMAC-SHA-1 key. Owned
// by the caller.
CbcHmacCipher* createRecordCipher(const unsigned char* keyBlock);

// Appends the record of the plaintext to out. False, with nothing appended,
// when the sealed body would not fit the 16-bit length.
[[nodiscard]] bool sealRecord(CbcHmacCipher& cipher, const unsigned char* iv, const unsigned char* plain,
                              uint32_t length, vector<unsigned char>& out);
[[nodiscard]] bool sealMessage(CbcHmacCipher& cipher, const unsigned char* iv, const nv::message& msg,
                               vector<unsigned char>& out);

// Collects the channel's frames and cuts them into records.
class RecordReader {
public:
    enum Result {
        NEED_MORE,        // nothing complete yet
        MESSAGE,          // one message read; call again for the next
        UNREADABLE,       // one record opened but held no message; it is gone
        GARBAGE,          // a record head cut short: "received garbage"
        DECRYPTION_FAILED // a record that did not open: "decryption failed"
    };

    // The close reason of a failed result, or null.
    static const char* reason(Result result);

    void append(const unsigned char* data, uint32_t length);
    // Reads the next record. After GARBAGE or DECRYPTION_FAILED the buffer is
    // empty: nothing after a bad record can be found again.
    [[nodiscard]] Result next(CbcHmacCipher& cipher, nv::message& out);
    void clear();
    uint32_t buffered() const { return buffer.size(); }

private:
    vector<unsigned char> buffer;
    // The opened body of the record being read, kept for the next one so
    // that a stream of large records allocates and fills no new block each
    // time; wiped after every use.
    vector<unsigned char> plain;
};
