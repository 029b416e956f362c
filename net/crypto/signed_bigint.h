#pragma once
// A signed integer as a magnitude and a sign, for the coefficients of the
// extended Euclidean algorithm. Zero is never negative.
#include "net/crypto/bigint.h"

class SignedBigInt {
public:
    SignedBigInt() : negative(false) {}
    explicit SignedBigInt(unsigned int value) : magnitude(value), negative(false) {}

    void add(const BigInt& other) { addSigned(other, false); }
    void subtract(const BigInt& other) { addSigned(other, true); }
    void add(const SignedBigInt& other) { addSigned(other.magnitude, other.negative); }
    void subtract(const SignedBigInt& other) { addSigned(other.magnitude, !other.negative); }
    // Exact for even values, which is all the algorithm halves.
    void halve() { ::halve(magnitude); }

    bool isOdd() const { return magnitude.isOdd(); }
    bool isNegative() const { return negative; }
    const BigInt& value() const { return magnitude; }

private:
    void addSigned(const BigInt& other, bool otherNegative);

    BigInt magnitude;
    bool negative;
};
