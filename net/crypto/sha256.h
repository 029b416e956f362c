/*
 * Declares a HashFunction that carries eight 32-bit words of state between 64-byte blocks and
 * writes them out as a 32-byte digest.
 */
#pragma once
#include "net/crypto/hash_function.h"

// SHA-256 (FIPS 180-4).
class Sha256 : public HashFunction {
public:
    enum { DIGEST_LENGTH = 32 };
    ~Sha256() override;
    unsigned int blockLength() const override { return 64; }
    unsigned int digestLength() const override { return DIGEST_LENGTH; }
    void final(unsigned char* out) override;
    void init() override;

protected:
    void compress(const unsigned char* blocks, size_t count) override;

private:
    uint32_t h[8];
};
