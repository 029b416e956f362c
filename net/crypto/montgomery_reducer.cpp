#include "net/crypto/montgomery_reducer.h"

#include "net/crypto/limbs.h"

MontgomeryReducer::MontgomeryReducer(const BigInt* m) : ModReducer(m), mp(0)
{
    // Newton's iteration for b^-1 mod 2^32: the start is right to 4 bits and
    // each step doubles the correct bits (4, 8, 16, 32).
    uint32_t b = m->data()[0];
    uint32_t x = (((b + 2) & 4) << 1) + b;
    for (int i = 0; i < 3; ++i)
        x *= 2 - b * x;
    mp = 0u - x;

    // R mod m by doubling from the largest power of two below m.
    uint32_t bits = bitLength(*m);
    uint32_t target = 32 * m->size();
    if (bits == 0)
        return;
    rModM = shifted(BigInt(1), bits - 1);
    if (!lessThan(rModM, *m))
        subtract(rModM, *m);
    for (uint32_t e = bits - 1; e < target; ++e) {
        shiftLeft(rModM, 1);
        if (!lessThan(rModM, *m))
            subtract(rModM, *m);
    }
}

// x * R^-1 mod m for x < m * R (HAC 14.32). A larger x is first taken modulo
// m, which leaves the congruence unchanged.
void MontgomeryReducer::reduce(BigInt& x) const
{
    const uint32_t n = modulus->size();
    if (x.size() > 2 * n)
        divmod(x, *modulus, nullptr, &x);
    x.resizeLimbs(2 * n + 1);
    unsigned int* p = x.data();
    const unsigned int* m = modulus->data();
    for (uint32_t i = 0; i < n; ++i) {
        uint32_t mu = p[i] * mp;
        uint32_t carry = limbsMulSmallAdd(p + i, m, n, mu);
        limbsAddSmall(p + i + n, p + i + n, 2 * n + 1 - i - n, carry);
    }
    x.normalise();
    shiftRightLimbs(x, n);
    if (!lessThan(x, *modulus))
        subtract(x, *modulus);
    if (!lessThan(x, *modulus))
        divmod(x, *modulus, nullptr, &x);
}

void MontgomeryReducer::mul(BigInt& out, const BigInt& a, const BigInt& b) const
{
    ::mul(out, a, b);
    reduce(out);
}

void MontgomeryReducer::sqr(BigInt& out, const BigInt& a) const
{
    ::sqr(out, a);
    reduce(out);
}

void MontgomeryReducer::mulSmall(BigInt& x, unsigned int k) const
{
    ::mulSmall(x, k);
    // x < m * 2^32: a few subtractions unless m is short of its top limb's
    // width; division finishes any case.
    for (int i = 0; i < 2 && !lessThan(x, *modulus); ++i)
        subtract(x, *modulus);
    if (!lessThan(x, *modulus))
        divmod(x, *modulus, nullptr, &x);
}

void MontgomeryReducer::toInternal(BigInt& out, const BigInt& x) const
{
    if (x.isZero()) {
        out.setZero();
    } else if (x.isOne()) {
        out = rModM;
    } else {
        BigInt product;
        ::mul(product, x, rModM);
        divmod(product, *modulus, nullptr, &out);
    }
}

void MontgomeryReducer::toInternal(BigInt& out, BigInt&& x) const
{
    BigInt taken;
    taken.swap(x);
    toInternal(out, taken);
}

void MontgomeryReducer::fromInternal(BigInt& out, BigInt& x) const
{
    reduce(x);
    out.swap(x);
}
