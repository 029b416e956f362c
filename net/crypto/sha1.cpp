/*
 * Computes SHA-1 over 64-byte blocks. init loads the five chaining words in h, compress runs
 * eighty rounds per block and adds the outcome to h, and final pads the message and stores h high
 * byte first. Where the processor's SHA instructions are usable, compress hands the whole run of
 * blocks to them, with h as the shared state. Either path must leave the same h, since the choice
 * is made anew on each call.
 */
#include "net/crypto/sha1.h"
#include "net/crypto/endian.h"
#include "net/crypto/sha1_instructions.h"
#include "net/crypto/wipe.h"

Sha1::~Sha1() { wipe(h, sizeof h); }

void Sha1::init()
{
    h[0] = 0x67452301;
    h[1] = 0xEFCDAB89;
    h[2] = 0x98BADCFE;
    h[3] = 0x10325476;
    h[4] = 0xC3D2E1F0;
}

void Sha1::final(unsigned char* out)
{
    pad(true);
    // h holds the digest only after the padding has been compressed, so it is read out last.
    for (int k = 0; k < 5; ++k)
        store32be(out + 4 * k, h[k]);
}

// The schedule lives in a 16-word ring, expanded as the rounds need it.
#define SHA1_W(t) (w[(t)&15] = rotl32(w[((t) + 13) & 15] ^ w[((t) + 8) & 15] ^ w[((t) + 2) & 15] ^ w[(t)&15], 1))
// Bitwise choice without a NOT: where b is 1 the result is c, where b is 0 it is d.
#define SHA1_F1(b, c, d) ((d) ^ ((b) & ((c) ^ (d))))
#define SHA1_F2(b, c, d) ((b) ^ (c) ^ (d))
// Bitwise majority: a result bit is 1 when at least two of the three inputs have it set.
#define SHA1_F3(b, c, d) (((b) & (c)) | ((d) & ((b) | (c))))
// Only e and b change; the next round's caller shifts the argument list by one instead of moving
// five values. x must appear just once in the body, because SHA1_W assigns to the ring each time
// it is evaluated.
#define SHA1_ROUND(a, b, c, d, e, f, k, x)                                                                             \
    do {                                                                                                               \
        e += rotl32(a, 5) + f(b, c, d) + (k) + (x);                                                                    \
        b = rotl32(b, 30);                                                                                             \
    } while (0)

void Sha1::compress(const unsigned char* p, size_t blocks)
{
    if (sha1InstructionsUsable()) {
        sha1InstructionsCompress(h, p, blocks);
        return;
    }
    uint32_t w[16];
    for (; blocks != 0; --blocks, p += 64) {
        uint32_t a = h[0], b = h[1], c = h[2], d = h[3], e = h[4];
#pragma GCC unroll 16
        for (int t = 0; t < 16; ++t)
            w[t] = load32be(p + 4 * t);
        // The first sixteen rounds take the message words as loaded, before the ring starts to be
        // overwritten.
        SHA1_ROUND(a, b, c, d, e, SHA1_F1, 0x5A827999, w[0]);
        SHA1_ROUND(e, a, b, c, d, SHA1_F1, 0x5A827999, w[1]);
        SHA1_ROUND(d, e, a, b, c, SHA1_F1, 0x5A827999, w[2]);
        SHA1_ROUND(c, d, e, a, b, SHA1_F1, 0x5A827999, w[3]);
        SHA1_ROUND(b, c, d, e, a, SHA1_F1, 0x5A827999, w[4]);
        SHA1_ROUND(a, b, c, d, e, SHA1_F1, 0x5A827999, w[5]);
        SHA1_ROUND(e, a, b, c, d, SHA1_F1, 0x5A827999, w[6]);
        SHA1_ROUND(d, e, a, b, c, SHA1_F1, 0x5A827999, w[7]);
        SHA1_ROUND(c, d, e, a, b, SHA1_F1, 0x5A827999, w[8]);
        SHA1_ROUND(b, c, d, e, a, SHA1_F1, 0x5A827999, w[9]);
        SHA1_ROUND(a, b, c, d, e, SHA1_F1, 0x5A827999, w[10]);
        SHA1_ROUND(e, a, b, c, d, SHA1_F1, 0x5A827999, w[11]);
        SHA1_ROUND(d, e, a, b, c, SHA1_F1, 0x5A827999, w[12]);
        SHA1_ROUND(c, d, e, a, b, SHA1_F1, 0x5A827999, w[13]);
        SHA1_ROUND(b, c, d, e, a, SHA1_F1, 0x5A827999, w[14]);
        SHA1_ROUND(a, b, c, d, e, SHA1_F1, 0x5A827999, w[15]);
        // Round 16 replaces w[0] using w[13], w[8], w[2] and the old w[0], the words of rounds 13,
        // 8, 2 and 0. Each expansion needs the earlier ones in place, so t must rise by one
        // without gaps or repeats.
        SHA1_ROUND(e, a, b, c, d, SHA1_F1, 0x5A827999, SHA1_W(16));
        SHA1_ROUND(d, e, a, b, c, SHA1_F1, 0x5A827999, SHA1_W(17));
        SHA1_ROUND(c, d, e, a, b, SHA1_F1, 0x5A827999, SHA1_W(18));
        SHA1_ROUND(b, c, d, e, a, SHA1_F1, 0x5A827999, SHA1_W(19));
#pragma GCC unroll 16
        // Five rounds per pass bring the variables back to their starting roles, so each pass can
        // begin with a, b, c, d, e again.
        for (int t = 20; t < 40; t += 5) {
            SHA1_ROUND(a, b, c, d, e, SHA1_F2, 0x6ED9EBA1, SHA1_W(t));
            SHA1_ROUND(e, a, b, c, d, SHA1_F2, 0x6ED9EBA1, SHA1_W(t + 1));
            SHA1_ROUND(d, e, a, b, c, SHA1_F2, 0x6ED9EBA1, SHA1_W(t + 2));
            SHA1_ROUND(c, d, e, a, b, SHA1_F2, 0x6ED9EBA1, SHA1_W(t + 3));
            SHA1_ROUND(b, c, d, e, a, SHA1_F2, 0x6ED9EBA1, SHA1_W(t + 4));
        }
#pragma GCC unroll 16
        for (int t = 40; t < 60; t += 5) {
            SHA1_ROUND(a, b, c, d, e, SHA1_F3, 0x8F1BBCDC, SHA1_W(t));
            SHA1_ROUND(e, a, b, c, d, SHA1_F3, 0x8F1BBCDC, SHA1_W(t + 1));
            SHA1_ROUND(d, e, a, b, c, SHA1_F3, 0x8F1BBCDC, SHA1_W(t + 2));
            SHA1_ROUND(c, d, e, a, b, SHA1_F3, 0x8F1BBCDC, SHA1_W(t + 3));
            SHA1_ROUND(b, c, d, e, a, SHA1_F3, 0x8F1BBCDC, SHA1_W(t + 4));
        }
#pragma GCC unroll 16
        // The last twenty rounds return to the XOR function of rounds 20 to 39; only the constant
        // differs.
        for (int t = 60; t < 80; t += 5) {
            SHA1_ROUND(a, b, c, d, e, SHA1_F2, 0xCA62C1D6, SHA1_W(t));
            SHA1_ROUND(e, a, b, c, d, SHA1_F2, 0xCA62C1D6, SHA1_W(t + 1));
            SHA1_ROUND(d, e, a, b, c, SHA1_F2, 0xCA62C1D6, SHA1_W(t + 2));
            SHA1_ROUND(c, d, e, a, b, SHA1_F2, 0xCA62C1D6, SHA1_W(t + 3));
            SHA1_ROUND(b, c, d, e, a, SHA1_F2, 0xCA62C1D6, SHA1_W(t + 4));
        }
        // Eighty is a multiple of five, so each variable is in its own role here and adds to the
        // matching word.
        h[0] += a;
        h[1] += b;
        h[2] += c;
        h[3] += d;
        h[4] += e;
    }
    // The ring still holds words derived from the last block; one wipe after the loop is enough
    // because each block overwrites all sixteen.
    wipe(w, sizeof w);
}
