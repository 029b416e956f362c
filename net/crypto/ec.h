#pragma once
// Curve25519 (RFC 7748) carried over to short Weierstrass form
// y^2 = x^3 + a*x + b with x = u + A/3 and y = v, computed in Jacobian
// coordinates modulo p = 2^255 - 19. Nothing here is constant-time.
#include "net/crypto/modint.h"

// A point (X, Y, Z) stands for the affine (X/Z^2, Y/Z^3); Z = 0 is the point
// at infinity. The all-zero point is also what failed lifts and decodings give.
struct EcPoint {
    ModInt X;
    ModInt Y;
    ModInt Z;
};

// Working residues of doublePoint and addPoint, reused across a scalar
// multiplication.
struct EcScratch {
    ModInt t[5];
};

class EcCurve {
public:
    EcCurve();
    ~EcCurve();

    void doublePoint(EcPoint& p, EcScratch& s) const;
    // p1 += p2.
    void addPoint(EcPoint& p1, const EcPoint& p2, EcScratch& s) const;
    // -p, with Z = 1.
    EcPoint negate(const EcPoint& p) const;
    // (X/Z^2, Y/Z^3) as plain integers.
    void toAffine(const EcPoint& p, BigInt& x, BigInt& y) const;
    EcPoint fromAffine(const BigInt& x, const BigInt& y) const;

    // k * p for any k (not reduced modulo the group order), in Jacobian form.
    EcPoint multiply(const BigInt& k, const EcPoint& p) const;
    // k1 * p1 + k2 * p2.
    EcPoint multiplyTwo(const BigInt& k1, const EcPoint& p1, const BigInt& k2, const EcPoint& p2) const;

    // The point with Montgomery coordinate u (taken modulo p), Z = 1; the
    // all-zero point when u is not on the curve. y is the square root r when
    // r mod 2 equals parity and p - r otherwise, so a parity other than 0 or 1
    // always gives p - r, whichever parity that has.
    EcPoint liftX(const BigInt& u, unsigned int parity) const;
    // The Montgomery u of the point, and the parity of its y when asked.
    BigInt toMontgomery(const EcPoint& p, bool* odd = nullptr) const;
    vector<unsigned char> toMontgomeryBytes(const EcPoint& p) const;

    // 32 big-endian bytes of u, then one byte holding the parity of y.
    vector<unsigned char> encode(const EcPoint& p) const;
    // The point of a 33-byte encoding; the all-zero point for any other
    // length or a u that does not lift. The last byte is the parity that
    // liftX is given: 0 and 1 pick that y, any other value p - r.
    EcPoint decode(const vector<unsigned char>& bytes) const;
    EcPoint decode(const unsigned char* bytes, uint32_t length) const;

    // False for the point at infinity and for points whose order divides 8.
    bool isValid(const EcPoint& p) const;
    bool isInfinity(const EcPoint& p) const { return p.Z.isZero(); }
    // The all-zero point, bound to this curve's reducer.
    EcPoint zeroPoint() const;

    const BigInt& getModulus() const { return modulus; }
    const ModReducer* getReducer() const { return reducer; }

private:
    EcCurve(const EcCurve&) = delete;
    EcCurve& operator=(const EcCurve&) = delete;

    BigInt modulus;
    ModReducer* reducer; // owned
    ModInt minusA;       // p - a
    ModInt aOver3;       // 486662 / 3 mod p
};

// All bytes of an encoding but the parity byte; an empty input stays empty.
vector<unsigned char> stripParity(const vector<unsigned char>& encoded);
// 0x04, then x and y as exactly length big-endian bytes each; a coordinate
// that does not fit stops the program.
vector<unsigned char> encodeUncompressed(const BigInt& x, const BigInt& y, uint32_t length);
// The inverse of encodeUncompressed: false and (0, 0) unless the bytes are
// 0x04 followed by two halves of equal length.
[[nodiscard]] bool decodeUncompressed(const vector<unsigned char>& bytes, BigInt& x, BigInt& y);
