/*
 * Runs both directions through one routine that XORs the data with the encrypted previous
 * ciphertext block, so only encryptBlock is needed. The directions differ just in where that
 * ciphertext lies: in the output when encrypting, in the input when decrypting.
 */
#include "net/crypto/cfb.h"
#include "foundation/base.h"
#include <string.h>

namespace {

void cfb(const BlockCipher& cipher, unsigned char* chain, const unsigned char* in, uint32_t length, unsigned char* out,
         bool decrypt)
{
    if (cipher.blockLength() != 16)
        fatalStop("cipher.blockLength() == 16"); // the stop's text, kept verbatim
    unsigned char stream[16];
    const unsigned char* previous = chain;
    for (; length >= 16; length -= 16, in += 16, out += 16) {
        cipher.encryptBlock(previous, stream);
        for (int k = 0; k < 16; ++k)
            out[k] = in[k] ^ stream[k];
        previous = decrypt ? in : out;
    }
    // A 20-byte call ends here with 4 bytes, masked by the first 4 stream bytes; previous stays at
    // the last whole block.
    if (length != 0) {
        cipher.encryptBlock(previous, stream);
        for (uint32_t k = 0; k < length; ++k)
            out[k] = in[k] ^ stream[k];
    }
    if (previous != chain)
        memcpy(chain, previous, 16);
}

} // namespace

void cfbEncrypt(const BlockCipher& cipher, unsigned char* chain, const unsigned char* in, uint32_t length,
                unsigned char* out)
{
    cfb(cipher, chain, in, length, out, false);
}

void cfbDecrypt(const BlockCipher& cipher, unsigned char* chain, const unsigned char* in, uint32_t length,
                unsigned char* out)
{
    cfb(cipher, chain, in, length, out, true);
}
