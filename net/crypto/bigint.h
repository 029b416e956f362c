#pragma once
// Non-negative integers of any size on 32-bit limbs, least significant first.
// A value always holds at least one limb and is normalised after every
// operation: no most significant zero limb except for zero itself. Nothing here
// is constant-time.
#include "foundation/string.h"
#include "foundation/vector.h"

class BigInt {
public:
    BigInt() { limbs.add(0); }
    explicit BigInt(unsigned int value) { limbs.add(value); }
    // The limbs [first, last), least significant first; an empty range is zero.
    BigInt(const unsigned int* first, const unsigned int* last);

    // Big-endian bytes of any length; no bytes give zero.
    static BigInt fromBytes(const unsigned char* bytes, uint32_t length);
    static BigInt fromBytes(const vector<unsigned char>& bytes);

    // Minimal big-endian bytes: zero gives none.
    vector<unsigned char> toBytes() const;
    // Exactly length bytes, left-padded with zeros; empty when the value needs
    // more than length bytes.
    vector<unsigned char> toBytes(uint32_t length) const;
    // Each limb as 8 lower-case hexadecimal digits, most significant first,
    // separated by ".".
    string toHex() const;

    uint32_t size() const { return limbs.size(); }
    const unsigned int* data() const { return limbs.data(); }
    unsigned int* data() { return limbs.data(); }
    unsigned int limb(uint32_t i) const { return i < limbs.size() ? limbs[i] : 0; }

    bool isZero() const { return limbs.size() == 1 && limbs[0] == 0; }
    bool isOne() const { return limbs.size() == 1 && limbs[0] == 1; }
    bool isOdd() const { return (limbs[0] & 1) != 0; }
    bool testBit(uint32_t bit) const { return (limb(bit / 32) >> (bit % 32)) & 1; }

    bool operator==(const BigInt& other) const { return limbs == other.limbs; }
    bool operator!=(const BigInt& other) const { return !(limbs == other.limbs); }

    void setZero() { set(0); }
    void set(unsigned int value);
    // Takes n limbs (n may be 0) and normalises; p must not point into this value.
    void assign(const unsigned int* p, uint32_t n);
    // Grows or cuts to exactly n limbs (new limbs zero), without normalising;
    // the caller normalises when done.
    void resizeLimbs(uint32_t n) { limbs.resize(n, 0); }
    void normalise();
    void swap(BigInt& other) { limbs.swap(other.limbs); }

private:
    vector<unsigned int> limbs;
};

// Comparison.
bool lessThan(const BigInt& a, const BigInt& b);
int compare(const BigInt& a, const BigInt& b);
uint32_t bitLength(const BigInt& a);
// Index of the least significant one bit; 0 for zero.
uint32_t lowestSetBit(const BigInt& a);

// Addition and subtraction in place.
void add(BigInt& a, const BigInt& b);
void addSmall(BigInt& a, unsigned int k);
// a -= b. A b above a is refused: a becomes zero and the answer is false.
bool subtract(BigInt& a, const BigInt& b);

// Shifts in place.
void shiftLeft(BigInt& a, uint32_t bits);
void shiftRight(BigInt& a, uint32_t bits);
void shiftLeftLimbs(BigInt& a, uint32_t count);
void shiftRightLimbs(BigInt& a, uint32_t count);
// x * 2^bits as a new value.
BigInt shifted(const BigInt& x, uint32_t bits);
void halve(BigInt& a);
// Keeps the lowest bits.
void truncate(BigInt& a, uint32_t bits);

// Multiplication; out may be one of the operands.
void mul(BigInt& out, const BigInt& a, const BigInt& b);
void sqr(BigInt& out, const BigInt& a);
void mul(BigInt& a, const BigInt& b);
void mulSmall(BigInt& a, unsigned int k);

// Long division: a = quotient * b + remainder with remainder < b. Either
// result may be null, and either may be a or b. Division by zero is refused:
// the answer is false, the quotient zero and the remainder a.
bool divmod(const BigInt& a, const BigInt& b, BigInt* quotient, BigInt* remainder);

// Number theory.
BigInt gcd(const BigInt& a, const BigInt& b);
// Zero when either operand is zero.
BigInt lcm(const BigInt& a, const BigInt& b);
// a^-1 mod m; zero when a is zero modulo m, when m is zero, or when a and m
// are not coprime (no inverse exists).
BigInt inverse(const BigInt& a, const BigInt& m);

// Reduces x modulo m in place, for an m of n limbs with 2^(32n) congruent to c
// modulo m: the limbs above n are folded back multiplied by c.
void foldReduce(BigInt& x, const BigInt& m, unsigned int c);
