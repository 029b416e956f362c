#pragma once
// The challenge-response pieces of MS-CHAPv2 (RFC 2759) that the login's
// second variant runs over the elliptic-curve shared secret. Byte strings are
// held in `string`.
#include "foundation/string.h"

enum {
    CHAP_CHALLENGE_LENGTH = 16,
    CHAP_CHALLENGE_HASH_LENGTH = 8,
    CHAP_PASSWORD_HASH_LENGTH = 16,
    CHAP_NT_RESPONSE_LENGTH = 24,
    CHAP_AUTHENTICATOR_RESPONSE_LENGTH = 42 // "S=" and 40 hexadecimal digits
};

// NtPasswordHash: MD4 of the password widened to 16-bit little-endian units by
// a zero byte after each byte (no character-set conversion), at most 256 units.
string ntPasswordHash(const string& password);
// HashNtPasswordHash: MD4 of a password hash.
string hashNtPasswordHash(const string& passwordHash);
// ChallengeHash: the first 8 bytes of SHA-1(peer | authenticator | user name).
string challengeHash(const string& peerChallenge, const string& authenticatorChallenge, const string& userName);
// ChallengeResponse: the 8-byte challenge DES-encrypted under the three 7-byte
// thirds of the password hash padded with five zero bytes; 24 bytes.
string challengeResponse(const string& challenge, const string& passwordHash);
// GenerateNTResponse; 24 bytes.
string generateNtResponse(const string& authenticatorChallenge, const string& peerChallenge, const string& userName,
                          const string& password);
// GenerateAuthenticatorResponse: "S=" and 40 upper-case hexadecimal digits.
string generateAuthenticatorResponse(const string& password, const string& ntResponse, const string& peerChallenge,
                                     const string& authenticatorChallenge, const string& userName);
// The same from the password's hash hash, for a side that keeps no password.
string generateAuthenticatorResponseFromHash(const string& passwordHashHash, const string& ntResponse,
                                             const string& challengeHashBytes);

// A 16-byte challenge bound to the shared secret and one public value: the
// first 16 bytes of SHA-1(secret | public value | 40 x 0x00 | label | 40 x 0xF2).
string deriveChapChallenge(const string& secret, const unsigned char* publicValue, uint32_t publicLength,
                           const string& label);
