#include "net/crypto/bigint.h"

#include "net/crypto/limbs.h"

// x = low + high * 2^(32k) is congruent to low + high * c * 2^(32(k - n)), a
// strictly smaller value while c < 2^(32n); splitting at k >= ceil(size/2)
// roughly halves the excess limbs per round.
void foldReduce(BigInt& x, const BigInt& m, unsigned int c)
{
    const uint32_t n = m.size();
    BigInt high;
    while (x.size() > n) {
        uint32_t size = x.size();
        uint32_t k = (size + 1) / 2;
        if (k < n)
            k = n;
        uint32_t h = size - k;
        high.assign(x.data() + k, h);
        x.resizeLimbs(k);
        // low + high * c * 2^(32(k - n)) needs at most max(k, size - n + 1) + 1 limbs.
        uint32_t grown = size - n + 2;
        if (grown < k + 1)
            grown = k + 1;
        x.resizeLimbs(grown);
        unsigned int* p = x.data();
        uint32_t at = k - n;
        uint32_t hn = high.size();
        uint32_t carry = limbsMulSmallAdd(p + at, high.data(), hn, c);
        limbsAddSmall(p + at + hn, p + at + hn, grown - at - hn, carry);
        x.normalise();
    }
    // Now x < 2^(32n); a modulus with a full top limb needs a few
    // subtractions at most, any other is finished by division.
    for (int i = 0; i < 2 && !lessThan(x, m); ++i)
        subtract(x, m);
    if (!lessThan(x, m))
        divmod(x, m, nullptr, &x);
}
