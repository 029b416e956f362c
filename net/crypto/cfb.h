#pragma once
#include "net/crypto/block_cipher.h"
#include <stdint.h>

// CFB-128 (SP 800-38A) over a 16-byte block cipher. The chaining value is the
// last whole ciphertext block; a trailing partial block is processed but does
// not change it. In and out must not overlap.
void cfbEncrypt(const BlockCipher& cipher, unsigned char* chain, const unsigned char* in, uint32_t length,
                unsigned char* out);
void cfbDecrypt(const BlockCipher& cipher, unsigned char* chain, const unsigned char* in, uint32_t length,
                unsigned char* out);
