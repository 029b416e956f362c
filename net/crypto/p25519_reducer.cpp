#include "net/crypto/p25519_reducer.h"

#include "net/crypto/limbs.h"

namespace {

#if defined(__SIZEOF_INT128__)

typedef unsigned __int128 Wide;

inline void toWords(uint64_t* w, const unsigned int* a)
{
    for (int i = 0; i < 4; ++i)
        w[i] = static_cast<uint64_t>(a[2 * i]) | (static_cast<uint64_t>(a[2 * i + 1]) << 32);
}

// Folds a 512-bit product w[8] to the residue in [0, p) in out.
void foldWords(BigInt& out, const uint64_t* w)
{
    uint64_t r[4];
    // w[i] + 38 * w[4 + i] + carry < 2^64 * 40: the carry out stays below 39.
    Wide c = 0;
    for (int i = 0; i < 4; ++i) {
        c += static_cast<Wide>(w[i]) + static_cast<Wide>(w[4 + i]) * 38;
        r[i] = static_cast<uint64_t>(c);
        c >>= 64;
    }
    // The carry is worth 38 per unit; a second wrap past 2^256 leaves r
    // below 38 * 39, so adding its 38 cannot wrap.
    c *= 38;
    for (int i = 0; i < 4; ++i) {
        c += r[i];
        r[i] = static_cast<uint64_t>(c);
        c >>= 64;
    }
    if (c != 0)
        r[0] += 38;
    // Bit 255 is worth 19: afterwards r < 2^255 + 19.
    c = static_cast<Wide>(r[3] >> 63) * 19;
    r[3] &= 0x7fffffffffffffffull;
    for (int i = 0; i < 4; ++i) {
        c += r[i];
        r[i] = static_cast<uint64_t>(c);
        c >>= 64;
    }
    // r >= p exactly when r + 19 reaches 2^255; then r - p = r + 19 - 2^255.
    uint64_t s[4];
    c = 19;
    for (int i = 0; i < 4; ++i) {
        c += r[i];
        s[i] = static_cast<uint64_t>(c);
        c >>= 64;
    }
    const uint64_t* v = r;
    if (s[3] >> 63) {
        s[3] &= 0x7fffffffffffffffull;
        v = s;
    }
    uint32_t limbs[8];
    for (int i = 0; i < 4; ++i) {
        limbs[2 * i] = static_cast<uint32_t>(v[i]);
        limbs[2 * i + 1] = static_cast<uint32_t>(v[i] >> 32);
    }
    out.assign(limbs, 8);
}

void fold512(BigInt& out, const uint32_t* t)
{
    uint64_t w[8];
    toWords(w, t);
    toWords(w + 4, t + 8);
    foldWords(out, w);
}

#else

const uint32_t P[8] = {
    0xffffffed, 0xffffffff, 0xffffffff, 0xffffffff, 0xffffffff, 0xffffffff, 0xffffffff, 0x7fffffff,
};

// Folds a 512-bit product t[16] to the residue in [0, p) in out.
void fold512(BigInt& out, const uint32_t* t)
{
    uint32_t r[8];
    // t[i] + 38 * t[8 + i] + carry < 2^32 * 40: the carry out stays below 39.
    uint64_t c = 0;
    for (int i = 0; i < 8; ++i) {
        c += static_cast<uint64_t>(t[i]) + static_cast<uint64_t>(t[8 + i]) * 38;
        r[i] = static_cast<uint32_t>(c);
        c >>= 32;
    }
    // The carry is worth 38 per unit again; a second wrap past 2^256 leaves
    // r below 38 * 39, so adding its 38 cannot wrap.
    c *= 38;
    for (int i = 0; i < 8; ++i) {
        c += r[i];
        r[i] = static_cast<uint32_t>(c);
        c >>= 32;
    }
    if (c != 0)
        r[0] += 38;
    // r < 2^256 = 2p + 38: at most two subtractions.
    for (int i = 0; i < 2 && limbsCompare(r, P, 8) >= 0; ++i)
        limbsSub(r, r, P, 8);
    out.assign(r, 8);
}

#endif

} // namespace

void P25519Reducer::reduce(BigInt& x) const
{
    if (x.size() <= 16) {
        uint32_t t[16] = {0};
        for (uint32_t i = 0; i < x.size(); ++i)
            t[i] = x.data()[i];
        fold512(x, t);
        return;
    }
    foldReduce(x, *modulus, 38);
}

void P25519Reducer::mul(BigInt& out, const BigInt& a, const BigInt& b) const
{
    if (a.size() == 8 && b.size() == 8) {
#if defined(__SIZEOF_INT128__)
        uint64_t x[4], y[4], w[8];
        toWords(x, a.data());
        toWords(y, b.data());
        wordsMul4(w, x, y);
        foldWords(out, w);
#else
        uint32_t t[16];
        limbsMul8(t, a.data(), b.data());
        fold512(out, t);
#endif
        return;
    }
    ::mul(out, a, b);
    reduce(out);
}

void P25519Reducer::sqr(BigInt& out, const BigInt& a) const
{
    if (a.size() == 8) {
#if defined(__SIZEOF_INT128__)
        uint64_t x[4], w[8];
        toWords(x, a.data());
        wordsSqr4(w, x);
        foldWords(out, w);
#else
        uint32_t t[16];
        limbsSqr8(t, a.data());
        fold512(out, t);
#endif
        return;
    }
    ::sqr(out, a);
    reduce(out);
}

void P25519Reducer::mulSmall(BigInt& x, unsigned int k) const
{
    ::mulSmall(x, k);
    reduce(x);
}

// Plain integers at or above p are reduced on the way in, so that every
// residue lies in [0, p).
void P25519Reducer::toInternal(BigInt& out, const BigInt& x) const
{
    if (&out != &x)
        out = x;
    if (!lessThan(out, *modulus))
        reduce(out);
}

void P25519Reducer::toInternal(BigInt& out, BigInt&& x) const
{
    out.swap(x);
    if (!lessThan(out, *modulus))
        reduce(out);
}
