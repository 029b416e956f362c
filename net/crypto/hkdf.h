#pragma once
#include "net/crypto/hash_function.h"

// HKDF (RFC 5869): extract with the salt, expand with the info to length bytes.
// Writes length bytes to out; length must not exceed 255 digests.
bool hkdf(HashFunction& hash, const unsigned char* salt, uint32_t saltLength, const unsigned char* info,
          uint32_t infoLength, const unsigned char* ikm, uint32_t ikmLength, unsigned char* out, uint32_t length);

// The same over byte vectors; answers an empty vector when length is out of range.
vector<unsigned char> hkdf(HashFunction& hash, const vector<unsigned char>& salt, const vector<unsigned char>& info,
                           const vector<unsigned char>& ikm, uint32_t length);
