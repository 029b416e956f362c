#include "net/crypto/bigint.h"

#include "net/crypto/signed_bigint.h"

BigInt gcd(const BigInt& a, const BigInt& b)
{
    if (a.isZero())
        return b;
    if (b.isZero())
        return a;
    BigInt u(a);
    BigInt v(b);
    uint32_t su = lowestSetBit(u);
    uint32_t sv = lowestSetBit(v);
    uint32_t common = su < sv ? su : sv;
    shiftRight(u, su);
    // u stays odd; v is made odd before each subtraction, so the difference
    // is even and at least one bit shorter after the next shift.
    for (;;) {
        shiftRight(v, lowestSetBit(v));
        if (lessThan(v, u))
            u.swap(v);
        subtract(v, u);
        if (v.isZero())
            break;
    }
    shiftLeft(u, common);
    return u;
}

BigInt lcm(const BigInt& a, const BigInt& b)
{
    if (a.isZero() || b.isZero())
        return BigInt();
    BigInt g = gcd(a, b);
    bool aLarger = !lessThan(a, b);
    BigInt r;
    divmod(aLarger ? a : b, g, &r, nullptr);
    mul(r, aLarger ? b : a);
    return r;
}

namespace {

// One halving step of the binary extended Euclidean algorithm (HAC 14.61):
// keeps P * x + Q * m equal to the halved value by adding m to P and
// subtracting x from Q first when either is odd.
void halveCoefficients(SignedBigInt& p, SignedBigInt& q, const BigInt& x, const BigInt& m)
{
    if (p.isOdd() || q.isOdd()) {
        p.add(m);
        q.subtract(x);
    }
    p.halve();
    q.halve();
}

} // namespace

BigInt inverse(const BigInt& a, const BigInt& m)
{
    BigInt x;
    if (a.isZero() || m.isZero())
        return x;
    divmod(a, m, nullptr, &x);
    // Both even: they share the factor 2, and halving both below would lose it.
    if (x.isZero() || (!x.isOdd() && !m.isOdd()))
        return BigInt();
    // Invariants: A * x + B * m = u and C * x + D * m = v; each round makes u
    // or v smaller, so the loop ends with u = 0 and v = gcd(x, m).
    BigInt u(x);
    BigInt v(m);
    SignedBigInt A(1), B(0), C(0), D(1);
    do {
        while (!u.isOdd()) {
            halve(u);
            halveCoefficients(A, B, x, m);
        }
        while (!v.isOdd()) {
            halve(v);
            halveCoefficients(C, D, x, m);
        }
        if (!lessThan(u, v)) {
            subtract(u, v);
            A.subtract(C);
            B.subtract(D);
        } else {
            subtract(v, u);
            C.subtract(A);
            D.subtract(B);
        }
    } while (!u.isZero());
    if (!v.isOne())
        return BigInt(); // not coprime: no inverse
    SignedBigInt c(C);
    while (c.isNegative())
        c.add(m);
    BigInt r(c.value());
    while (!lessThan(r, m))
        subtract(r, m);
    return r;
}
