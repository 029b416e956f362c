#include "net/secure_record.h"

#include <string.h>

#include "net/crypto/aes.h"
#include "net/crypto/hmac.h"
#include "net/crypto/wipe.h"

CbcHmacCipher* createRecordCipher(const unsigned char* keyBlock)
{
    return new CbcHmacCipher(new Aes128(keyBlock), new HmacSha1(keyBlock + 16, 20));
}

bool sealRecord(CbcHmacCipher& cipher, const unsigned char* iv, const unsigned char* plain, uint32_t length,
                vector<unsigned char>& out)
{
    // The sealed size grows with the plaintext; beyond this it may wrap.
    if (length > RECORD_MAX_BODY)
        return false;
    uint32_t n = cipher.outputSize(length);
    if (n > RECORD_MAX_BODY || n < length)
        return false;
    uint32_t at = out.size();
    out.resize(at + RECORD_HEAD_LENGTH + n);
    unsigned char* head = out.data() + at;
    head[0] = static_cast<unsigned char>(n >> 8);
    head[1] = static_cast<unsigned char>(n);
    memcpy(head + 2, iv, RECORD_IV_LENGTH);
    cipher.setIV(iv, RECORD_IV_LENGTH);
    cipher.encrypt(plain, length, head + RECORD_HEAD_LENGTH);
    return true;
}

bool sealMessage(CbcHmacCipher& cipher, const unsigned char* iv, const nv::message& msg, vector<unsigned char>& out)
{
    nv::byte_vector m2 = msg.flatten();
    bool sealed = sealRecord(cipher, iv, m2.data(), m2.size(), out);
    wipe(m2.data(), m2.size());
    return sealed;
}

const char* RecordReader::reason(Result result)
{
    switch (result) {
    case GARBAGE: return "received garbage";
    case DECRYPTION_FAILED: return "decryption failed";
    default: return nullptr;
    }
}

void RecordReader::append(const unsigned char* data, uint32_t length)
{
    buffer.insert(buffer.end(), data, data + length);
}

void RecordReader::clear()
{
    wipe(buffer.data(), buffer.size());
    buffer.clear();
}

// Invariants: the is read only once the whole head is there and a body is opened only
// once all N bytes are; the opened plaintext is at most N bytes and is read as
// a message only within the length the cipher answered. The first frame of a
// record always brings its whole head, so a shorter rest is garbage.
RecordReader::Result RecordReader::next(CbcHmacCipher& cipher, nv::message& out)
{
    uint32_t have = buffer.size();
    if (have == 0)
        return NEED_MORE;
    if (have < RECORD_HEAD_LENGTH) {
        clear();
        return GARBAGE;
    }
    const unsigned char* head = buffer.data();
    uint32_t n = static_cast<uint32_t>(head[0]) << 8 | head[1];
    if (have - RECORD_HEAD_LENGTH < n)
        return NEED_MORE;
    cipher.setIV(head + 2, RECORD_IV_LENGTH);
    // The cipher writes all n bytes before any is read, or refuses at once.
    plain.clear();
    unsigned char* opened = plain.extend(n ? n : 1);
    uint32_t length = cipher.decrypt(head + RECORD_HEAD_LENGTH, n, opened);
    if (length == CbcHmacCipher::REFUSED || length > n) {
        clear();
        return DECRYPTION_FAILED;
    }
    buffer.erase(buffer.begin(), buffer.begin() + RECORD_HEAD_LENGTH + n);
    nv::message msg;
    bool readable = msg.unflatten(opened, length);
    wipe(opened, n);
    if (!readable)
        return UNREADABLE;
    out = msg;
    return MESSAGE;
}
