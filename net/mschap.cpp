/*
 * Computes the MS-CHAPv2 login values: the client's response and the text by which the server
 * shows that it knows the password too. The password is hashed with MD4, both challenges and the
 * user name are condensed into one short challenge, and three DES keys cut from the password hash
 * encrypt it. The server's text depends on that response, so the response comes first.
 */
#include "net/mschap.h"

#include "net/crypto/des.h"
#include "net/crypto/md4.h"
#include "net/crypto/sha1.h"
#include "net/crypto/wipe.h"
#include "net/record_keys.h"

namespace {

const char SERVER_SIGNING_MAGIC[] = "Magic server to client signing constant"; // 39 bytes
const char SERVER_PAD_MAGIC[] = "Pad to make it do more than one iteration";   // 41 bytes
const uint32_t MAX_PASSWORD_UNITS = 256;

// Spreads 56 key bits over 8 bytes, seven per byte in the upper bits; the
// lowest bit is DES parity, which the cipher ignores.
void spreadDesKey(const unsigned char* key7, unsigned char* key8)
{
    // The seven bytes form one 56-bit number, cut from the top: bits 55 to 49 go to the first
    // output byte, bits 6 to 0 to the last. A key of FF followed by zeros becomes FE 80 and six
    // zero bytes.
    uint64_t bits = 0;
    for (int k = 0; k < 7; ++k)
        bits = bits << 8 | key7[k];
    for (int k = 0; k < 8; ++k)
        key8[k] = static_cast<unsigned char>(((bits >> (49 - 7 * k)) & 0x7F) << 1);
}

} // namespace

string ntPasswordHash(const string& password)
{
    // Bytes past the 256th do not enter the hash.
    uint32_t units = password.length() < MAX_PASSWORD_UNITS ? password.length() : MAX_PASSWORD_UNITS;
    // The string starts as zeros and only even positions are filled, which gives little-endian
    // 16-bit units: "ab" becomes 61 00 62 00.
    string wide(2 * units, '\0');
    for (uint32_t k = 0; k < units; ++k)
        wide[2 * k] = password[k];
    Md4 md4;
    md4.update(wide);
    string hash = md4.digest();
    wipe(wide.data(), wide.length());
    return hash;
}

string hashNtPasswordHash(const string& passwordHash)
{
    Md4 md4;
    md4.update(passwordHash);
    return md4.digest();
}

string challengeHash(const string& peerChallenge, const string& authenticatorChallenge, const string& userName)
{
    Sha1 sha;
    sha.update(peerChallenge);
    sha.update(authenticatorChallenge);
    sha.update(userName);
    string digest = sha.digest();
    // Only the front of the 20-byte SHA-1 digest is kept.
    digest.resize(CHAP_CHALLENGE_HASH_LENGTH);
    return digest;
}

string challengeResponse(const string& challenge, const string& passwordHash)
{
    // The 16 hash bytes and five zeros make 21, enough for three 7-byte keys; the third is hash
    // bytes 14 and 15 and the five zeros.
    unsigned char padded[21] = {0};
    uint32_t n = passwordHash.length() < 16 ? passwordHash.length() : 16;
    for (uint32_t k = 0; k < n; ++k)
        padded[k] = static_cast<unsigned char>(passwordHash[k]);
    // A challenge shorter than 8 bytes is filled up with zeros, and a longer one is cut.
    unsigned char block[8] = {0};
    for (uint32_t k = 0; k < 8 && k < challenge.length(); ++k)
        block[k] = static_cast<unsigned char>(challenge[k]);

    string response(CHAP_NT_RESPONSE_LENGTH, '\0');
    // Each key encrypts the same block, and the three results stand side by side in the 24-byte
    // response.
    for (int third = 0; third < 3; ++third) {
        unsigned char key[8];
        spreadDesKey(padded + 7 * third, key);
        Des des(key);
        des.encryptBlock(block, reinterpret_cast<unsigned char*>(response.data()) + 8 * third);
        wipe(key, sizeof key);
    }
    wipe(padded, sizeof padded);
    return response;
}

string generateNtResponse(const string& authenticatorChallenge, const string& peerChallenge, const string& userName,
                          const string& password)
{
    // challengeHash takes the peer's challenge first, the reverse of this function's parameters;
    // swapping them gives a different hash.
    string challenge = challengeHash(peerChallenge, authenticatorChallenge, userName);
    string hash = ntPasswordHash(password);
    string response = challengeResponse(challenge, hash);
    wipe(hash.data(), hash.length());
    return response;
}

string generateAuthenticatorResponseFromHash(const string& passwordHashHash, const string& ntResponse,
                                             const string& challengeHashBytes)
{
    Sha1 sha;
    sha.update(passwordHashHash);
    sha.update(ntResponse);
    // The -1 keeps the terminating zero out of the hash.
    sha.update(SERVER_SIGNING_MAGIC, sizeof SERVER_SIGNING_MAGIC - 1);
    string digest = sha.digest();
    // The hasher is used again, so digest() must leave it ready for new input.
    sha.update(digest);
    sha.update(challengeHashBytes);
    sha.update(SERVER_PAD_MAGIC, sizeof SERVER_PAD_MAGIC - 1);
    digest = sha.digest();

    static const char digits[] = "0123456789ABCDEF";
    string text("S=");
    // Two upper-case digits per byte, high half first: 20 digest bytes give 42 characters with the
    // "S=".
    for (uint32_t k = 0; k < digest.length(); ++k) {
        unsigned char b = static_cast<unsigned char>(digest[k]);
        text += digits[b >> 4];
        text += digits[b & 15];
    }
    return text;
}

string generateAuthenticatorResponse(const string& password, const string& ntResponse, const string& peerChallenge,
                                     const string& authenticatorChallenge, const string& userName)
{
    string hash = ntPasswordHash(password);
    string hashHash = hashNtPasswordHash(hash);
    wipe(hash.data(), hash.length());
    string text = generateAuthenticatorResponseFromHash(hashHash, ntResponse,
                                                        challengeHash(peerChallenge, authenticatorChallenge, userName));
    wipe(hashHash.data(), hashHash.length());
    return text;
}

string deriveChapChallenge(const string& secret, const unsigned char* publicValue, uint32_t publicLength,
                           const string& label)
{
    // For the same secret and public value, the label alone sets one derived challenge apart from
    // the other.
    return paddedStartDigest(secret, publicValue, publicLength, label.data(), label.length());
}
