#pragma once
#include "net/crypto/hash_function.h"

// MD5 (RFC 1321). Kept for the legacy challenge login, which the device fixes;
// it is not collision resistant.
class Md5 : public HashFunction {
public:
    enum { DIGEST_LENGTH = 16 };
    ~Md5() override;
    unsigned int blockLength() const override { return 64; }
    unsigned int digestLength() const override { return DIGEST_LENGTH; }
    void final(unsigned char* out) override;
    void init() override;

protected:
    void compress(const unsigned char* blocks, size_t count) override;

private:
    uint32_t h[4];
};

// The 16-byte MD5 digest of the bytes, as a byte string.
string md5(const textref& bytes);
