#pragma once
#include "net/crypto/hash_function.h"

// MD4 (RFC 1320). Kept for the challenge response of the login, which the
// peer fixes; it is not collision resistant.
class Md4 : public HashFunction {
public:
    enum { DIGEST_LENGTH = 16 };
    ~Md4() override;
    unsigned int blockLength() const override { return 64; }
    unsigned int digestLength() const override { return DIGEST_LENGTH; }
    void final(unsigned char* out) override;
    void init() override;

protected:
    void compress(const unsigned char* blocks, size_t count) override;

private:
    uint32_t h[4];
};

// The 16-byte MD4 digest of the bytes, as a byte string.
string md4(const textref& bytes);
