/*
 * Computes MD4 over 64-byte blocks. init loads the four chaining words in h, compress folds each
 * block into them through three rounds of sixteen steps, and final pads the message and writes h
 * out low byte first. Since h carries the state from block to block, init has to come before the
 * first one. md4 runs the sequence for a message held in one piece.
 */
#include "net/crypto/md4.h"
#include "net/crypto/endian.h"
#include "net/crypto/wipe.h"

Md4::~Md4() { wipe(h, sizeof h); }

void Md4::init()
{
    h[0] = 0x67452301;
    h[1] = 0xefcdab89;
    h[2] = 0x98badcfe;
    h[3] = 0x10325476;
}

void Md4::final(unsigned char* out)
{
    pad(false);
    for (int k = 0; k < 4; ++k)
        store32le(out + 4 * k, h[k]);
}

#define MD4_F(x, y, z) ((z) ^ ((x) & ((y) ^ (z))))
#define MD4_G(x, y, z) (((x) & (y)) | ((z) & ((x) | (y))))
#define MD4_H(x, y, z) ((x) ^ (y) ^ (z))
// The caller rotates the argument order instead of moving values, so after four steps each
// variable is back in its own role.
#define MD4_STEP(f, a, b, c, d, x, k, s) (a = rotl32(a + f(b, c, d) + (x) + (k), s))

void Md4::compress(const unsigned char* p, size_t blocks)
{
    uint32_t x[16];
    for (; blocks != 0; --blocks, p += 64) {
#pragma GCC unroll 16
        for (int t = 0; t < 16; ++t)
            x[t] = load32le(p + 4 * t);
        uint32_t a = h[0], b = h[1], c = h[2], d = h[3];
#pragma GCC unroll 16
        for (int t = 0; t < 16; t += 4) {
            MD4_STEP(MD4_F, a, b, c, d, x[t], 0, 3);
            MD4_STEP(MD4_F, d, a, b, c, x[t + 1], 0, 7);
            MD4_STEP(MD4_F, c, d, a, b, x[t + 2], 0, 11);
            MD4_STEP(MD4_F, b, c, d, a, x[t + 3], 0, 19);
        }
#pragma GCC unroll 16
        for (int t = 0; t < 4; ++t) {
            MD4_STEP(MD4_G, a, b, c, d, x[t], 0x5a827999, 3);
            MD4_STEP(MD4_G, d, a, b, c, x[t + 4], 0x5a827999, 5);
            MD4_STEP(MD4_G, c, d, a, b, x[t + 8], 0x5a827999, 9);
            MD4_STEP(MD4_G, b, c, d, a, x[t + 12], 0x5a827999, 13);
        }
        // The third round reads the words by bit-reversed index: t = 1 gives k = 2 and so words 2,
        // 10, 6, 14.
        static const int order[4] = {0, 2, 1, 3};
#pragma GCC unroll 16
        for (int t = 0; t < 4; ++t) {
            int k = order[t];
            MD4_STEP(MD4_H, a, b, c, d, x[k], 0x6ed9eba1, 3);
            MD4_STEP(MD4_H, d, a, b, c, x[k + 8], 0x6ed9eba1, 9);
            MD4_STEP(MD4_H, c, d, a, b, x[k + 4], 0x6ed9eba1, 11);
            MD4_STEP(MD4_H, b, c, d, a, x[k + 12], 0x6ed9eba1, 15);
        }
        h[0] += a;
        h[1] += b;
        h[2] += c;
        h[3] += d;
    }
    wipe(x, sizeof x);
}

string md4(const textref& bytes)
{
    Md4 digest;
    digest.update(bytes.data(), bytes.length());
    return digest.digest();
}
