/*
 * Generates the RC4 key stream and XORs it onto data, so the same call encrypts and decrypts.
 * setKey shuffles the permutation s; crypt and discard then advance it identically, and i and j
 * persist so that a stream may be split over several calls. Both ends must therefore key alike and
 * consume the same number of bytes.
 */
#include "net/crypto/rc4.h"
#include "foundation/string.h"
#include "net/crypto/sha1.h"
#include "net/crypto/wipe.h"

Rc4::Rc4() : i(1), j(0)
{
    for (int k = 0; k < 256; ++k)
        s[k] = (unsigned char)k;
}

Rc4::~Rc4()
{
    wipe(s, sizeof s);
    i = j = 0;
}

void Rc4::setKey(const unsigned char* key, uint32_t keyLength)
{
    for (int k = 0; k < 256; ++k)
        s[k] = (unsigned char)k;
    unsigned int x = 0;
    uint32_t at = 0;
    for (int k = 0; k < 256; ++k) {
        // An empty key mixes in nothing but the permutation itself.
        unsigned char byte = 0;
        if (keyLength != 0) {
            byte = key[at];
            if (++at == keyLength)
                at = 0;
        }
        x = (x + s[k] + byte) & 255;
        unsigned char t = s[k];
        s[k] = s[x];
        s[x] = t;
    }
    // i holds the index of the next step, already incremented, which is why it starts at 1 and the
    // loops advance x after use.
    i = 1;
    j = 0;
}

void Rc4::initHashed(const unsigned char* nonce32, const string& text)
{
    Sha1 sha;
    unsigned char key[Sha1::DIGEST_LENGTH];
    sha.update(nonce32, 32);
    sha.update(text.data(), text.length());
    sha.final(key);
    setKey(key, sizeof key);
    wipe(key, sizeof key);
    discard(768);
}

void Rc4::crypt(const unsigned char* in, unsigned char* out, uint32_t count)
{
    unsigned int x = i & 255, y = j & 255;
    for (uint32_t k = 0; k < count; ++k) {
        unsigned char t = s[x];
        y = (y + t) & 255;
        unsigned char u = s[y];
        s[x] = u;
        s[y] = t;
        x = (x + 1) & 255;
        // The swap is done before this lookup, as the sum may point at either swapped slot. in[k]
        // is read before out[k] is written, so out may equal in.
        out[k] = in[k] ^ s[(t + u) & 255];
    }
    i = x;
    j = y;
}

void Rc4::discard(uint32_t count)
{
    unsigned int x = i & 255, y = j & 255;
    for (uint32_t k = 0; k < count; ++k) {
        unsigned char t = s[x];
        y = (y + t) & 255;
        s[x] = s[y];
        s[y] = t;
        x = (x + 1) & 255;
    }
    i = x;
    j = y;
}
