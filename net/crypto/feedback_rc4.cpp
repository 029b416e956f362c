/*
 * Each record goes through crypt and then finish, and both advance the same permutation and
 * indices, so the two ends must process the same records in the same order. A call to init or
 * loadState has to come first, because the constructor leaves an unkeyed identity permutation. The
 * feedback byte f outlives finish and enters the first step of the next record.
 */
#include "net/crypto/feedback_rc4.h"
#include "net/crypto/constant_time.h"
#include "net/crypto/wipe.h"
#include <string.h>

FeedbackRc4::FeedbackRc4() : i(0), j(0), f(0)
{
    for (int k = 0; k < 256; ++k)
        s[k] = (unsigned char)k;
}

FeedbackRc4::~FeedbackRc4()
{
    wipe(s, sizeof s);
    i = j = f = 0;
}

void FeedbackRc4::init(const unsigned char* begin, const unsigned char* end, uint32_t drop)
{
    for (int k = 0; k < 256; ++k)
        s[k] = (unsigned char)k;
    i = j = f = 0;
    const unsigned char* key = begin;
    unsigned int y = 0;
    for (int k = 0; k < 256; ++k) {
        // An empty key mixes in nothing but the permutation itself.
        unsigned char byte = 0;
        if (begin != end) {
            byte = *key;
            if (++key == end)
                key = begin;
        }
        y = (y + s[k] + byte) & 255;
        unsigned char t = s[k];
        s[k] = s[y];
        s[y] = t;
    }
    // x restarts at 0, but y runs on from the key schedule into the dropped steps and then into j,
    // where plain RC4 would reset it. A drop of 300 leaves i at 44.
    unsigned int x = 0;
    for (uint32_t k = 0; k < drop; ++k) {
        x = (x + 1) & 255;
        y = (y + s[x]) & 255;
        unsigned char t = s[x];
        s[x] = s[y];
        s[y] = t;
    }
    i = (unsigned char)x;
    j = (unsigned char)y;
}

void FeedbackRc4::crypt(unsigned char* data, uint32_t length, bool decrypt)
{
    unsigned int x = i, y = j, feedback = f;
    for (uint32_t k = 0; k < length; ++k) {
        x = (x + 1) & 255;
        y = (y + s[x] + feedback) & 255;
        unsigned char t = s[x];
        s[x] = s[y];
        s[y] = t;
        // Both ends must feed back the plaintext: the byte that went in when encrypting, the one
        // that came out when decrypting. It is saved here because data[k] is overwritten before
        // the choice is made.
        unsigned char in = data[k];
        unsigned char out = in ^ s[(s[x] + s[y]) & 255];
        data[k] = out;
        feedback = decrypt ? out : in;
    }
    i = (unsigned char)x;
    j = (unsigned char)y;
    f = (unsigned char)feedback;
}

void FeedbackRc4::finish(unsigned char* tag)
{
    // Folding f into j makes the tag depend on the last plaintext byte directly; earlier ones act
    // through j and the swaps.
    unsigned int x = i, y = (j + f) & 255;
    for (int m = 0; m < 256; ++m) {
        y = (y + s[m]) & 255;
        unsigned char t = s[m];
        s[m] = s[y];
        s[y] = t;
    }
    for (int k = 0; k < TAG_LENGTH; ++k) {
        x = (x + 1) & 255;
        y = (y + s[x]) & 255;
        unsigned char t = s[x];
        s[x] = s[y];
        s[y] = t;
        tag[k] = s[(s[x] + s[y]) & 255];
    }
    i = (unsigned char)x;
    j = (unsigned char)y;
}

bool FeedbackRc4::decryptAndCheck(const unsigned char* tag, unsigned char* data, uint32_t length)
{
    unsigned char expected[TAG_LENGTH];
    // The data is replaced by its decryption before the tag is compared, so a caller must check
    // the answer before using it.
    crypt(data, length, true);
    finish(expected);
    bool good = constantTimeEqual(expected, tag, TAG_LENGTH);
    wipe(expected, sizeof expected);
    return good;
}

void FeedbackRc4::encryptAndTag(unsigned char* data, uint32_t length, unsigned char* tag)
{
    crypt(data, length, false);
    finish(tag);
}

void FeedbackRc4::saveState(unsigned char* out) const
{
    memcpy(out, s, 256);
    out[256] = i;
    out[257] = j;
    out[258] = f;
}

void FeedbackRc4::loadState(const unsigned char* in)
{
    memcpy(s, in, 256);
    i = in[256];
    j = in[257];
    f = in[258];
}
