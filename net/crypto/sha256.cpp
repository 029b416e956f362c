/*
 * Computes SHA-256 over 64-byte blocks and writes the digest. init loads the starting state,
 * compress folds blocks into h, and final pads the message and stores h as bytes. init has to run
 * before the first block of a message, because compress builds on whatever h holds. The state and
 * the message schedule are wiped after use, since either can reveal something about hashed
 * secrets.
 */
#include "net/crypto/sha256.h"
#include "net/crypto/endian.h"
#include "net/crypto/wipe.h"

namespace {

// Indexed by round number, so the order of the entries is part of the algorithm.
const uint32_t K[64] = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2,
};

inline uint32_t bigSigma0(uint32_t x) { return rotr32(x, 2) ^ rotr32(x, 13) ^ rotr32(x, 22); }
inline uint32_t bigSigma1(uint32_t x) { return rotr32(x, 6) ^ rotr32(x, 11) ^ rotr32(x, 25); }
// Unlike the big sigmas, the small ones end in a plain shift, not a rotation; the bits shifted out
// are meant to be lost.
inline uint32_t smallSigma0(uint32_t x) { return rotr32(x, 7) ^ rotr32(x, 18) ^ (x >> 3); }
inline uint32_t smallSigma1(uint32_t x) { return rotr32(x, 17) ^ rotr32(x, 19) ^ (x >> 10); }

} // namespace

Sha256::~Sha256() { wipe(h, sizeof h); }

void Sha256::init()
{
    h[0] = 0x6a09e667;
    h[1] = 0xbb67ae85;
    h[2] = 0x3c6ef372;
    h[3] = 0xa54ff53a;
    h[4] = 0x510e527f;
    h[5] = 0x9b05688c;
    h[6] = 0x1f83d9ab;
    h[7] = 0x5be0cd19;
}

void Sha256::final(unsigned char* out)
{
    // Padding has to come first: h is the digest only after the padded end of the message has been
    // compressed.
    pad(true);
    // The words go out most significant byte first whatever the host's byte order. out needs room
    // for 32 bytes; k = 7 writes bytes 28 to 31.
    for (int k = 0; k < 8; ++k)
        store32be(out + 4 * k, h[k]);
}

// Rotating the variable names instead of the values keeps all eight in
// registers; the schedule is a 16-word ring.
#define SHA256_W(t) (w[(t)&15] += smallSigma1(w[((t) + 14) & 15]) + w[((t) + 9) & 15] + smallSigma0(w[((t) + 1) & 15]))
#define SHA256_ROUND(a, b, c, d, e, f, g, h, t, x)                                                                     \
    do {                                                                                                               \
        uint32_t t1 = h + bigSigma1(e) + (g ^ (e & (f ^ g))) + K[t] + (x);                                             \
        uint32_t t2 = bigSigma0(a) + ((a & b) | (c & (a | b)));                                                        \
        d += t1;                                                                                                       \
        h = t1 + t2;                                                                                                   \
    } while (0)

// p must hold blocks * 64 readable bytes. The state carries over from block to block, so one call
// with two blocks equals two calls with one.
void Sha256::compress(const unsigned char* p, size_t blocks)
{
    uint32_t w[16];
    for (; blocks != 0; --blocks, p += 64) {
        // The eighth variable is hh because h is the member array, which must keep its old values
        // until the additions at the end of the block.
        uint32_t a = h[0], b = h[1], c = h[2], d = h[3], e = h[4], f = h[5], g = h[6], hh = h[7];
#pragma GCC unroll 16
        for (int t = 0; t < 16; ++t)
            w[t] = load32be(p + 4 * t);
#pragma GCC unroll 16
        for (int t = 0; t < 16; t += 8) {
            // A round changes only the variables passed as d and h, so the next line shifts the
            // names by one place. After eight rounds they line up again, which is why the loop
            // steps by 8.
            SHA256_ROUND(a, b, c, d, e, f, g, hh, t, w[t]);
            SHA256_ROUND(hh, a, b, c, d, e, f, g, t + 1, w[t + 1]);
            SHA256_ROUND(g, hh, a, b, c, d, e, f, t + 2, w[t + 2]);
            SHA256_ROUND(f, g, hh, a, b, c, d, e, t + 3, w[t + 3]);
            SHA256_ROUND(e, f, g, hh, a, b, c, d, t + 4, w[t + 4]);
            SHA256_ROUND(d, e, f, g, hh, a, b, c, t + 5, w[t + 5]);
            SHA256_ROUND(c, d, e, f, g, hh, a, b, t + 6, w[t + 6]);
            SHA256_ROUND(b, c, d, e, f, g, hh, a, t + 7, w[t + 7]);
        }
#pragma GCC unroll 16
        for (int t = 16; t < 64; t += 8) {
            // SHA256_W updates the ring as it is read, so it must be expanded once per round and
            // in ascending t. For t = 16 it adds terms from w[14], w[9] and w[1] to w[0], turning
            // word 0 into word 16.
            SHA256_ROUND(a, b, c, d, e, f, g, hh, t, SHA256_W(t));
            SHA256_ROUND(hh, a, b, c, d, e, f, g, t + 1, SHA256_W(t + 1));
            SHA256_ROUND(g, hh, a, b, c, d, e, f, t + 2, SHA256_W(t + 2));
            SHA256_ROUND(f, g, hh, a, b, c, d, e, t + 3, SHA256_W(t + 3));
            SHA256_ROUND(e, f, g, hh, a, b, c, d, t + 4, SHA256_W(t + 4));
            SHA256_ROUND(d, e, f, g, hh, a, b, c, t + 5, SHA256_W(t + 5));
            SHA256_ROUND(c, d, e, f, g, hh, a, b, t + 6, SHA256_W(t + 6));
            SHA256_ROUND(b, c, d, e, f, g, hh, a, t + 7, SHA256_W(t + 7));
        }
        // Adding the block's starting state makes the step hard to invert; without it the rounds
        // could be run backwards.
        h[0] += a;
        h[1] += b;
        h[2] += c;
        h[3] += d;
        h[4] += e;
        h[5] += f;
        h[6] += g;
        h[7] += hh;
    }
    wipe(w, sizeof w);
}
