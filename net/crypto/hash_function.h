#pragma once
#include "foundation/string.h"
#include "foundation/vector.h"
#include "net/crypto/message_digest.h"

// The Merkle-Damgard frame shared by SHA-1, SHA-256 and MD4: a byte count, a
// block buffer, and padding with a 64-bit bit length.
class HashFunction : public MessageDigest {
public:
    HashFunction() : count(0) {}
    ~HashFunction() override;

    unsigned int lengthFieldSize() const override { return 8; }
    void update(const void* data, uint32_t length) override;
    void update(const string& text);
    void update(const vector<unsigned char>& bytes);
    // The digest of what was fed, as digestLength bytes.
    string digest();

    virtual void init() = 0;
    virtual void transform();

protected:
    // Compresses count whole blocks starting at blocks into the chaining values.
    virtual void compress(const unsigned char* blocks, size_t count) = 0;
    // Appends the padding and the length in bits, compressing the last block(s).
    void pad(bool bigEndianLength);

    uint64_t count;
    unsigned char buffer[128];
};
