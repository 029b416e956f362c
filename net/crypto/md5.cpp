#include "net/crypto/md5.h"
#include "net/crypto/endian.h"
#include "net/crypto/wipe.h"

Md5::~Md5() { wipe(h, sizeof h); }

void Md5::init()
{
    h[0] = 0x67452301;
    h[1] = 0xefcdab89;
    h[2] = 0x98badcfe;
    h[3] = 0x10325476;
}

void Md5::final(unsigned char* out)
{
    pad(false);
    for (int k = 0; k < 4; ++k)
        store32le(out + 4 * k, h[k]);
}

namespace {

// RFC 1321 section 3.4: the sine table T[i] = floor(2^32 * |sin(i + 1)|), and
// the rotation amounts of the four rounds.
const uint32_t SINE[64] = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391,
};

const unsigned char SHIFT[4][4] = {{7, 12, 17, 22}, {5, 9, 14, 20}, {4, 11, 16, 23}, {6, 10, 15, 21}};

} // namespace

void Md5::compress(const unsigned char* p, size_t blocks)
{
    uint32_t x[16];
    for (; blocks != 0; --blocks, p += 64) {
        for (int t = 0; t < 16; ++t)
            x[t] = load32le(p + 4 * t);
        uint32_t a = h[0], b = h[1], c = h[2], d = h[3];
        for (int i = 0; i < 64; ++i) {
            const int round = i / 16;
            uint32_t f;
            int word;
            switch (round) {
            case 0:
                f = d ^ (b & (c ^ d));
                word = i;
                break;
            case 1:
                f = c ^ (d & (b ^ c));
                word = (5 * i + 1) & 15;
                break;
            case 2:
                f = b ^ c ^ d;
                word = (3 * i + 5) & 15;
                break;
            default:
                f = c ^ (b | ~d);
                word = (7 * i) & 15;
                break;
            }
            const uint32_t rotated = rotl32(a + f + x[word] + SINE[i], SHIFT[round][i & 3]);
            a = d;
            d = c;
            c = b;
            b += rotated;
        }
        h[0] += a;
        h[1] += b;
        h[2] += c;
        h[3] += d;
    }
    wipe(x, sizeof x);
}

string md5(const textref& bytes)
{
    Md5 digest;
    digest.update(bytes.data(), bytes.length());
    return digest.digest();
}
