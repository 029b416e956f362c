#pragma once
// AES rounds through the processor's AES instructions, over round keys that
// the portable schedule (aes.cpp) made, stored in byte order. The portable
// decryption keys (the equivalent inverse cipher of FIPS-197 5.3.5) are the
// ones AESDEC takes. The instructions run in constant time, without the
// portable rounds' table look-ups, and many times faster: a 32 KB record is
// sealed and opened in a fraction of the time.
#include <stdint.h>

// Whether this processor has the AES instructions and they are allowed.
bool aesInstructionsUsable();
// For tests and benchmarks: with false, Aes objects made from now on take
// the portable rounds.
void allowAesInstructions(bool allowed);

// keys: rounds + 1 round keys of 16 bytes each; in and out may be the same.
void aesInstructionsEncrypt(const unsigned char* keys, unsigned int rounds, const unsigned char* in,
                            unsigned char* out);
void aesInstructionsDecrypt(const unsigned char* keys, unsigned int rounds, const unsigned char* in,
                            unsigned char* out);
