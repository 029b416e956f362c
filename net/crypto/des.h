#pragma once
#include "net/crypto/block_cipher.h"
#include <stdint.h>

// DES (FIPS 46-3) of one 8-byte block. Kept for the challenge response of the
// login, which the peer fixes; the lowest bit of each key byte is parity and
// is ignored.
class Des : public BlockCipher {
public:
    explicit Des(const unsigned char* key);
    ~Des() override;
    unsigned int blockLength() const override { return 8; }
    void encryptBlock(const unsigned char* in, unsigned char* out) const override;
    void decryptBlock(const unsigned char* in, unsigned char* out) const override;

private:
    void crypt(const unsigned char* in, unsigned char* out, bool decrypt) const;
    uint64_t roundKeys[16];
};
