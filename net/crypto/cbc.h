#pragma once
#include "net/crypto/block_cipher.h"
#include <stdint.h>

// CBC over any block cipher (SP 800-38A). The chaining value (blockLength
// bytes) carries over between calls; a trailing partial block is ignored.
// Encryption may work in place; decryption needs in and out apart.
void cbcEncrypt(const BlockCipher& cipher, unsigned char* chain, const unsigned char* in, uint32_t length,
                unsigned char* out);
void cbcDecrypt(const BlockCipher& cipher, unsigned char* chain, const unsigned char* in, uint32_t length,
                unsigned char* out);
