/*
 * Chains whole blocks by pointer: previous starts at the chaining value, then follows the latest
 * ciphertext block, which is copied back into chain for the next call.
 */
#include "net/crypto/cbc.h"
#include <string.h>

void cbcEncrypt(const BlockCipher& cipher, unsigned char* chain, const unsigned char* in, uint32_t length,
                unsigned char* out)
{
    const uint32_t b = cipher.blockLength();
    const unsigned char* previous = chain;
    for (; length >= b; length -= b, in += b, out += b) {
        for (uint32_t k = 0; k < b; ++k)
            out[k] = in[k] ^ previous[k];
        cipher.encryptBlock(out, out);
        previous = out;
    }
    // With no whole block, previous is still chain and there is nothing to copy.
    if (previous != chain)
        memcpy(chain, previous, b);
}

void cbcDecrypt(const BlockCipher& cipher, unsigned char* chain, const unsigned char* in, uint32_t length,
                unsigned char* out)
{
    const uint32_t b = cipher.blockLength();
    const unsigned char* previous = chain;
    for (; length >= b; length -= b, in += b, out += b) {
        cipher.decryptBlock(in, out);
        for (uint32_t k = 0; k < b; ++k)
            out[k] ^= previous[k];
        // The next block needs this ciphertext intact, which is why out must not overwrite in.
        previous = in;
    }
    if (previous != chain)
        memcpy(chain, previous, b);
}
