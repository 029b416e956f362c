/*
 * Runs one hash twice: over the key xor 0x36 and the message, then over the key xor 0x5c and the
 * first result. The first update of a message feeds the inner pad, and final clears started so
 * that the next message does so again. The running state lives in inner, so nothing else may feed
 * that hash until final returns.
 */
#include "net/crypto/hmac.h"
#include "net/crypto/wipe.h"
#include <string.h>

Hmac::Hmac(HashFunction* inner, const unsigned char* key, uint32_t keyLength) : inner(inner), started(false)
{
    setKey(key, keyLength);
}

Hmac::Hmac(HashFunction* inner, const char* key) : inner(inner), started(false)
{
    setKey((const unsigned char*)key, (uint32_t)strlen(key));
}

Hmac::Hmac(HashFunction* inner, const string& key) : inner(inner), started(false)
{
    setKey((const unsigned char*)key.data(), key.length());
}

Hmac::~Hmac() { wipe(key, sizeof key); }

void Hmac::setKey(const unsigned char* bytes, uint32_t length)
{
    memset(key, 0, sizeof key);
    if (length <= inner->blockLength()) {
        if (length != 0)
            memcpy(key, bytes, length);
        keyLength = length;
    } else {
        // With 64-byte blocks a 64-byte key is kept as it is, while a 65-byte key is replaced by
        // its digest, followed by the zeros set above.
        inner->update(bytes, length);
        inner->final(key);
        keyLength = inner->digestLength();
    }
}

void Hmac::feedPad(unsigned char value)
{
    unsigned char block[MAX_BLOCK];
    const uint32_t n = inner->blockLength();
    // Key bytes past keyLength are zero, as the padded key wants.
    for (uint32_t k = 0; k < n; ++k)
        block[k] = key[k] ^ value;
    inner->update(block, n);
    wipe(block, n);
}

void Hmac::update(const void* data, uint32_t length)
{
    if (!started) {
        feedPad(0x36);
        started = true;
    }
    inner->update(data, length);
}

void Hmac::final(unsigned char* out)
{
    // An empty message still needs the inner pad, which this zero-length update feeds.
    if (!started)
        update(out, 0);
    inner->final(out);
    feedPad(0x5c);
    inner->update(out, inner->digestLength());
    inner->final(out);
    started = false;
}

HmacSha1::~HmacSha1() {}
