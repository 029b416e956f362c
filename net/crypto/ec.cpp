#include "net/crypto/ec.h"

#include "foundation/assertion.h"
#include "foundation/base.h"
#include "net/crypto/p25519_reducer.h"

namespace {

const unsigned int MONTGOMERY_A = 486662;

// a = (3 - A^2) / 3 mod p.
const unsigned char COEFFICIENT_A[32] = {
    0x2a, 0xaa, 0xaa, 0xaa, 0xaa, 0xaa, 0xaa, 0xaa, 0xaa, 0xaa, 0xaa, 0xaa, 0xaa, 0xaa, 0xaa, 0xaa,
    0xaa, 0xaa, 0xaa, 0xaa, 0xaa, 0xaa, 0xaa, 0xaa, 0xaa, 0xaa, 0xaa, 0x98, 0x49, 0x14, 0xa1, 0x44,
};

// x / 2 modulo the odd modulus: an odd residue is made even by adding m.
void halveMod(ModInt& x)
{
    if (x.internal().isOdd())
        add(x.internal(), x.getReducer()->getModulus());
    halve(x.internal());
}

ModInt residue(const ModReducer* r, unsigned int value) { return ModInt(BigInt(value), r); }

} // namespace

EcCurve::EcCurve() : modulus(getP25519Prime()), reducer(new P25519Reducer()), minusA(reducer), aOver3(reducer)
{
    BigInt a = BigInt::fromBytes(COEFFICIENT_A, sizeof(COEFFICIENT_A));
    BigInt pa(modulus);
    subtract(pa, a);
    minusA.set(pa, reducer);
    ModInt three = residue(reducer, 3);
    modInverse(aOver3, three);
    modMulSmall(aOver3, MONTGOMERY_A);
}

EcCurve::~EcCurve() { delete reducer; }

EcPoint EcCurve::zeroPoint() const
{
    EcPoint p;
    p.X.setReducer(reducer);
    p.Y.setReducer(reducer);
    p.Z.setReducer(reducer);
    return p;
}

// P1363 doubling: M = 3X^2 + aZ^4, Z3 = 2YZ, S = 4XY^2, X3 = M^2 - 2S,
// Y3 = M(S - X3) - 8Y^4.
void EcCurve::doublePoint(EcPoint& p, EcScratch& s) const
{
    ModInt& m = s.t[0];
    ModInt& t = s.t[1];
    ModInt& u = s.t[2];
    ModInt& sx = s.t[3];
    modSqr(m, p.X);
    modMulSmall(m, 3);
    modSqr(t, p.Z);
    modSqr(t, t);
    modMul(t, t, minusA);
    modSub(m, t); // 3X^2 - (p - a) Z^4
    modMul(p.Z, p.Y, p.Z);
    modAdd(p.Z, p.Z);
    t = p.Y;
    modAdd(t, t);
    modSqr(t, t); // 4Y^2
    modSqr(u, t);
    halveMod(u); // 8Y^4
    modMul(sx, t, p.X);
    modSqr(p.X, m);
    modSub(p.X, sx);
    modSub(p.X, sx);
    modSub(sx, p.X);
    modMul(p.Y, m, sx);
    modSub(p.Y, u);
}

// P1363 addition with H = U1 - U2 and R = S1 - S2; opposite points give
// H = 0 and so Z3 = 0, the point at infinity.
void EcCurve::addPoint(EcPoint& p1, const EcPoint& p2, EcScratch& s) const
{
    if (isInfinity(p2))
        return;
    if (isInfinity(p1)) {
        p1 = p2;
        return;
    }
    ModInt& t0 = s.t[0];
    ModInt& t1 = s.t[1];
    ModInt& t2 = s.t[2];
    ModInt& h = s.t[3];
    ModInt& r = s.t[4];
    modSqr(t0, p2.Z);
    modMul(t1, p1.X, t0); // U1
    modMul(t0, t0, p2.Z);
    modMul(t2, p1.Y, t0); // S1
    modSqr(t0, p1.Z);
    modMul(h, p2.X, t0); // U2
    modMul(t0, t0, p1.Z);
    modMul(r, p2.Y, t0); // S2
    // H = U1 - U2, R = S1 - S2; T2 = U1 + U2 in t1, T1 = S1 + S2 in t2.
    ModInt& u2 = h;
    ModInt& s2 = r;
    t0 = t1;
    modSub(t0, u2);
    modAdd(t1, u2);
    u2 = t0; // h = H
    t0 = t2;
    modSub(t0, s2);
    modAdd(t2, s2);
    s2 = t0; // r = R
    if (h.isZero() && r.isZero()) {
        p1 = p2;
        doublePoint(p1, s);
        return;
    }
    modMul(p1.Z, p1.Z, p2.Z);
    modMul(p1.Z, p1.Z, h);
    modSqr(t0, h);      // H^2
    modMul(t1, t1, t0); // T2 H^2
    modSqr(p1.X, r);
    modSub(p1.X, t1); // X3 = R^2 - T2 H^2
    modSub(t1, p1.X);
    modSub(t1, p1.X);   // V = T2 H^2 - 2 X3
    modMul(t0, t0, h);  // H^3
    modMul(t0, t0, t2); // T1 H^3
    modMul(p1.Y, r, t1);
    modSub(p1.Y, t0);
    halveMod(p1.Y); // Y3 = (R V - T1 H^3) / 2
}

EcPoint EcCurve::negate(const EcPoint& p) const
{
    EcPoint q;
    ModInt one = residue(reducer, 1);
    if (p.Z.internal() == one.internal()) {
        q = p;
    } else {
        BigInt x;
        BigInt y;
        toAffine(p, x, y);
        q = fromAffine(x, y);
    }
    ModInt zero(reducer);
    modSub(zero, q.Y);
    q.Y = zero;
    return q;
}

void EcCurve::toAffine(const EcPoint& p, BigInt& x, BigInt& y) const
{
    ModInt zi;
    ModInt zi2;
    ModInt v;
    modInverse(zi, p.Z);
    modSqr(zi2, zi);
    modMul(v, p.X, zi2);
    x = v.toPlain();
    modMul(v, p.Y, zi2);
    modMul(v, v, zi);
    y = v.toPlain();
}

EcPoint EcCurve::fromAffine(const BigInt& x, const BigInt& y) const
{
    EcPoint p;
    p.X.set(x, reducer);
    p.Y.set(y, reducer);
    p.Z.set(BigInt(1), reducer);
    return p;
}

// Left-to-right sliding window of width 4: a window always starts with a one
// bit, held at bit 3, so its value lies in 8..15 and indexes T[0..7] as
// T[window - 8] = window * P. Bits left over at the end are added one by one.
EcPoint EcCurve::multiply(const BigInt& k, const EcPoint& p) const
{
    EcScratch s;
    EcPoint T[8];
    T[0] = p;
    for (int i = 0; i < 3; ++i)
        doublePoint(T[0], s);
    for (int j = 1; j < 8; ++j) {
        T[j] = T[j - 1];
        addPoint(T[j], p, s);
    }

    EcPoint R = zeroPoint();
    int mode = 0; // 0: leading zeros, 1: between windows, 2: collecting
    uint32_t window = 0;
    uint32_t count = 0;
    bool first = true;
    for (uint32_t i = k.size(); i-- > 0;) {
        const uint32_t limb = k.data()[i];
        for (int bit = 31; bit >= 0; --bit) {
            uint32_t b = (limb >> bit) & 1;
            if (mode == 0 && b == 0)
                continue;
            if (mode == 1 && b == 0) {
                doublePoint(R, s);
                continue;
            }
            window |= b << (3 - count);
            ++count;
            mode = 2;
            if (count == 4) {
                if (first) {
                    R = T[window - 8];
                    first = false;
                } else {
                    for (int d = 0; d < 4; ++d)
                        doublePoint(R, s);
                    addPoint(R, T[window - 8], s);
                }
                window = 0;
                count = 0;
                mode = 1;
            }
        }
    }
    if (mode == 2) {
        for (uint32_t j = 0; j < count; ++j) {
            if (!first)
                doublePoint(R, s);
            window <<= 1;
            if (window & 0x10) {
                if (first) {
                    R = p;
                    first = false;
                } else {
                    addPoint(R, p, s);
                }
            }
        }
    }
    return R;
}

EcPoint EcCurve::multiplyTwo(const BigInt& k1, const EcPoint& p1, const BigInt& k2, const EcPoint& p2) const
{
    EcScratch s;
    // table[4 * d1 + d2] = d1 * p1 + d2 * p2 for digits 0..3.
    EcPoint table[16];
    table[0] = zeroPoint();
    for (int d1 = 0; d1 < 4; ++d1) {
        if (d1 > 0) {
            table[4 * d1] = table[4 * (d1 - 1)];
            addPoint(table[4 * d1], p1, s);
        }
        for (int d2 = 1; d2 < 4; ++d2) {
            table[4 * d1 + d2] = table[4 * d1 + d2 - 1];
            addPoint(table[4 * d1 + d2], p2, s);
        }
    }
    EcPoint R = zeroPoint();
    bool started = false;
    uint32_t limbs = k1.size() > k2.size() ? k1.size() : k2.size();
    for (uint32_t i = limbs; i-- > 0;) {
        const uint32_t l1 = k1.limb(i);
        const uint32_t l2 = k2.limb(i);
        for (int shift = 30; shift >= 0; shift -= 2) {
            uint32_t d1 = (l1 >> shift) & 3;
            uint32_t d2 = (l2 >> shift) & 3;
            if (started) {
                doublePoint(R, s);
                doublePoint(R, s);
            }
            if (d1 != 0 || d2 != 0) {
                if (started) {
                    addPoint(R, table[4 * d1 + d2], s);
                } else {
                    R = table[4 * d1 + d2];
                    started = true;
                }
            }
        }
    }
    return R;
}

// w = u^3 + A u^2 + u, and its square root for p = 5 (mod 8) (Atkin):
// v = (2w)^((p-5)/8), i = 2w v^2, r = w v (i - 1).
EcPoint EcCurve::liftX(const BigInt& u, unsigned int parity) const
{
    ModInt x(reducer);
    x.set(u, reducer); // reduces u modulo p
    ModInt w = x;
    modMulSmall(w, MONTGOMERY_A);
    ModInt t(reducer);
    modSqr(t, x);
    modAdd(w, t);
    modAdd(w, residue(reducer, 1));
    modMul(w, w, x);
    if (w.isZero())
        return zeroPoint();

    ModInt w2 = w;
    modAdd(w2, w);
    BigInt e(modulus);
    subtract(e, BigInt(5));
    shiftRight(e, 3);
    ModInt v = modExp(w2, e, reducer);
    ModInt i(reducer);
    modSqr(i, v);
    modMul(i, i, w2);
    modSub(i, residue(reducer, 1));
    ModInt r(reducer);
    modMul(r, w, v);
    modMul(r, r, i);
    modSqr(t, r);
    if (t.internal() != w.internal())
        return zeroPoint();

    BigInt y = r.toPlain();
    if ((y.isOdd() ? 1u : 0u) != parity) {
        BigInt negated(modulus);
        subtract(negated, y);
        y.swap(negated);
    }
    EcPoint p;
    p.X = x;
    modAdd(p.X, aOver3);
    p.Y.set(y, reducer);
    p.Z.set(BigInt(1), reducer);
    return p;
}

BigInt EcCurve::toMontgomery(const EcPoint& p, bool* odd) const
{
    ModInt zi;
    ModInt zi2;
    modInverse(zi, p.Z);
    modSqr(zi2, zi);
    ModInt u;
    modMul(u, p.X, zi2);
    modSub(u, aOver3);
    if (odd) {
        ModInt y;
        modMul(y, p.Y, zi2);
        modMul(y, y, zi);
        *odd = y.toPlain().isOdd();
    }
    return u.toPlain();
}

vector<unsigned char> EcCurve::toMontgomeryBytes(const EcPoint& p) const { return toMontgomery(p).toBytes(); }

vector<unsigned char> EcCurve::encode(const EcPoint& p) const
{
    bool odd = false;
    BigInt u = toMontgomery(p, &odd);
    vector<unsigned char> out = u.toBytes(32); // u < p < 2^256 always fits
    out.add(odd ? 1 : 0);
    return out;
}

EcPoint EcCurve::decode(const vector<unsigned char>& bytes) const { return decode(bytes.data(), bytes.size()); }

// Reads nothing unless exactly 33 bytes are given: 32 of u, one of parity.
EcPoint EcCurve::decode(const unsigned char* bytes, uint32_t length) const
{
    if (length != 33)
        return zeroPoint();
    return liftX(BigInt::fromBytes(bytes, 32), bytes[32]);
}

bool EcCurve::isValid(const EcPoint& p) const
{
    if (isInfinity(p))
        return false;
    EcPoint q = multiply(BigInt(8), p);
    return !isInfinity(q);
}

vector<unsigned char> stripParity(const vector<unsigned char>& encoded)
{
    if (encoded.empty())
        return vector<unsigned char>();
    return vector<unsigned char>(encoded.data(), encoded.data() + encoded.size() - 1);
}

vector<unsigned char> encodeUncompressed(const BigInt& x, const BigInt& y, uint32_t len)
{
    vector<unsigned char> out;
    out.add(0x04);
    vector<unsigned char> tmp = x.toBytes(len);
    ZV_ASSERT("net/crypto", tmp.size() == len);
    out.append(tmp.data(), tmp.size());
    tmp = y.toBytes(len);
    ZV_ASSERT("net/crypto", tmp.size() == len);
    out.append(tmp.data(), tmp.size());
    return out;
}

// Reads within the given bytes only: the tag, then two halves of equal length.
bool decodeUncompressed(const vector<unsigned char>& bytes, BigInt& x, BigInt& y)
{
    x.setZero();
    y.setZero();
    if (bytes.size() < 3 || bytes[0] != 0x04 || (bytes.size() - 1) % 2 != 0)
        return false;
    uint32_t half = (bytes.size() - 1) / 2;
    x = BigInt::fromBytes(bytes.data() + 1, half);
    y = BigInt::fromBytes(bytes.data() + 1 + half, half);
    return true;
}
