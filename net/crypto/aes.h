#pragma once
#include "net/crypto/block_cipher.h"
#include <stdint.h>

// AES (FIPS-197) with the key schedule for both directions expanded at
// construction. Use Aes128, Aes192 or Aes256. The rounds run on the
// processor's AES instructions where it has them (aes_instructions.h), else
// on the portable tables.
class Aes : public BlockCipher {
public:
    ~Aes() override;
    unsigned int blockLength() const override { return 16; }
    void encryptBlock(const unsigned char* in, unsigned char* out) const override;
    void decryptBlock(const unsigned char* in, unsigned char* out) const override;

protected:
    // keyWords is 4, 6 or 8.
    Aes(const unsigned char* key, unsigned int keyWords);

private:
    unsigned int rounds;
    uint32_t encryptKey[60];
    uint32_t decryptKey[60];
    // The same round keys in byte order, for the instructions; used when
    // `instructions` is set.
    unsigned char encryptBytes[240];
    unsigned char decryptBytes[240];
    bool instructions;
};

class Aes128 : public Aes {
public:
    explicit Aes128(const unsigned char* key) : Aes(key, 4) {}
    ~Aes128() override;
};

class Aes192 : public Aes {
public:
    explicit Aes192(const unsigned char* key) : Aes(key, 6) {}
    ~Aes192() override;
};

class Aes256 : public Aes {
public:
    explicit Aes256(const unsigned char* key) : Aes(key, 8) {}
    ~Aes256() override;
};
