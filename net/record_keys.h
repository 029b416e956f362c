#pragma once
// From the login's master secret to the per-direction record keys: the start
// keys of RFC 3079 (over the whole master secret), expanded by HKDF-SHA-1.
#include <stdint.h>

#include "foundation/string.h"
#include "net/crypto/cbc_hmac_cipher.h"

enum {
    RECORD_START_KEY_LENGTH = 16,
    RECORD_AES_KEY_LENGTH = 16,
    RECORD_MAC_KEY_LENGTH = 20,
    RECORD_KEY_BLOCK_LENGTH = RECORD_AES_KEY_LENGTH + RECORD_MAC_KEY_LENGTH
};

// GetMasterKey of RFC 3079: the first 16 bytes of
// SHA-1(password hash hash | NT response | "This is the MPPE Master Key").
string getMasterKey(const string& passwordHashHash, const string& ntResponse);

// SHA-1(secret | extra | 40 x 0x00 | magic | 40 x 0xF2), cut to 16 bytes: the
// start key's digest, which the login's challenges bind to a public value.
string paddedStartDigest(const string& secret, const unsigned char* extra, uint32_t extraLength, const char* magic,
                         uint32_t magicLength);

// GetAsymmetricStartKey of RFC 3079 over every byte of the master secret:
// 16 bytes. The send key of one side is the receive key of the other.
string getAsymmetricStartKey(const string& masterSecret, bool isSend, bool isServer);

// HKDF-SHA-1 with empty salt and info over the start key: 16 bytes of AES-128
// key, then 20 bytes of HMAC-SHA-1 key.
string deriveRecordKeyBlock(const string& masterSecret, bool isSend, bool isServer);

// The record protection of one direction, owned by the caller.
CbcHmacCipher* createRecordCipher(const string& masterSecret, bool isSend, bool isServer);
