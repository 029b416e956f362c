/*
 * Sizes the result for the largest possible product, lets the limb routines fill it, then
 * normalises away unused top limbs.
 */
#include "net/crypto/bigint.h"

#include "net/crypto/limbs.h"

void mul(BigInt& out, const BigInt& a, const BigInt& b)
{
    // Resizing out would disturb an operand that is the same object, so the product is built apart
    // and swapped in; the two-operand mul relies on this.
    if (&out == &a || &out == &b) {
        BigInt product;
        mul(product, a, b);
        out.swap(product);
        return;
    }
    uint32_t na = a.size();
    uint32_t nb = b.size();
    out.resizeLimbs(na + nb);
    if (na == 8 && nb == 8)
        limbsMul8(out.data(), a.data(), b.data());
    else
        limbsMul(out.data(), a.data(), na, b.data(), nb);
    out.normalise();
}

void sqr(BigInt& out, const BigInt& a)
{
    if (&out == &a) {
        BigInt square;
        sqr(square, a);
        out.swap(square);
        return;
    }
    uint32_t n = a.size();
    out.resizeLimbs(2 * n);
    if (n == 8)
        limbsSqr8(out.data(), a.data());
    else
        limbsSqr(out.data(), a.data(), n);
    out.normalise();
}

void mul(BigInt& a, const BigInt& b) { mul(a, a, b); }

void mulSmall(BigInt& a, unsigned int k)
{
    uint32_t n = a.size();
    a.resizeLimbs(n + 1);
    // Fetched after the resize, which may move the limbs.
    unsigned int* p = a.data();
    p[n] = limbsMulSmall(p, p, n, k);
    a.normalise();
}
