/*
 * Declares a HashFunction that carries five 32-bit words of state between 64-byte blocks and turns
 * them into a 20-byte digest.
 */
#pragma once
#include "net/crypto/hash_function.h"

// SHA-1 (FIPS 180-4).
class Sha1 : public HashFunction {
public:
    enum { DIGEST_LENGTH = 20 };
    ~Sha1() override;
    unsigned int blockLength() const override { return 64; }
    unsigned int digestLength() const override { return DIGEST_LENGTH; }
    void final(unsigned char* out) override;
    void init() override;

protected:
    void compress(const unsigned char* blocks, size_t count) override;

private:
    uint32_t h[5];
};
