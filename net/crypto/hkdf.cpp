/*
 * Derives output in two HMAC passes: the first condenses ikm into prk under the salt, and the
 * second, keyed with prk, chains blocks until enough bytes are out. Both passes run on the
 * caller's hash, so the first is finished before the second feeds it. The vector form turns a
 * refusal into an empty vector.
 */
#include "net/crypto/hkdf.h"
#include "net/crypto/hmac.h"
#include "net/crypto/wipe.h"
#include <string.h>

bool hkdf(HashFunction& hash, const unsigned char* salt, uint32_t saltLength, const unsigned char* info,
          uint32_t infoLength, const unsigned char* ikm, uint32_t ikmLength, unsigned char* out, uint32_t length)
{
    const uint32_t n = hash.digestLength();
    // The block counter is a single byte that starts at 1, which allows 255 blocks: 8160 bytes
    // with a 32-byte digest.
    if (length > 255 * n)
        return false;
    unsigned char prk[64];
    unsigned char block[64];
    {
        // An empty salt is a zero-length key, which HMAC pads to zeros.
        Hmac extract(&hash, salt, saltLength);
        extract.update(ikm, ikmLength);
        extract.final(prk);
    }
    Hmac expand(&hash, prk, n);
    uint32_t done = 0;
    for (unsigned int k = 1; done < length; ++k) {
        if (k > 1)
            expand.update(block, n);
        expand.update(info, infoLength);
        unsigned char counter = (unsigned char)k;
        expand.update(&counter, 1);
        expand.final(block);
        // The last block may be cut short: for 42 bytes and a 32-byte digest, the first round
        // copies 32 and the second 10.
        uint32_t take = length - done < n ? length - done : n;
        memcpy(out + done, block, take);
        done += take;
    }
    wipe(prk, sizeof prk);
    wipe(block, sizeof block);
    return true;
}

vector<unsigned char> hkdf(HashFunction& hash, const vector<unsigned char>& salt, const vector<unsigned char>& info,
                           const vector<unsigned char>& ikm, uint32_t length)
{
    if (length == 0)
        return vector<unsigned char>();
    vector<unsigned char> out(length);
    if (!hkdf(hash, salt.data(), salt.size(), info.data(), info.size(), ikm.data(), ikm.size(), out.begin(), length))
        return vector<unsigned char>();
    return out;
}
