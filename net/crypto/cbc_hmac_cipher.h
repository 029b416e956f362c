#pragma once
#include "net/crypto/block_cipher.h"
#include "net/crypto/message_digest.h"
#include <stdint.h>

// Record protection, MAC-then-encrypt: the plaintext, its MAC, and padding
// bytes each holding (pad length - 1), encrypted in CBC mode. The chaining
// value carries over from record to record unless setIV replaces it.
class CbcHmacCipher {
public:
    enum : uint32_t { REFUSED = 0xFFFFFFFF };

    // Takes ownership of both.
    CbcHmacCipher(BlockCipher* cipher, MessageDigest* mac);
    virtual ~CbcHmacCipher();

    // Size of the sealed form of a plaintext of length bytes.
    virtual uint32_t outputSize(uint32_t length) const;
    // Missing bytes (count below the block length) are zero.
    virtual void setIV(const unsigned char* bytes, uint32_t count);
    // Seals length bytes into outputSize(length) bytes at out.
    virtual void encrypt(const unsigned char* in, uint32_t length, unsigned char* out);
    // Opens a sealed record of length bytes into out (length bytes of room);
    // answers the plaintext length, or REFUSED when the length, the MAC or the
    // padding is wrong. A refused record leaves nothing readable in out.
    virtual uint32_t decrypt(const unsigned char* in, uint32_t length, unsigned char* out);

private:
    CbcHmacCipher(const CbcHmacCipher&) = delete;
    CbcHmacCipher& operator=(const CbcHmacCipher&) = delete;

    BlockCipher* cipher;
    MessageDigest* mac;
    unsigned char chain[16];
};
