#pragma once
// A residue in the internal form of its reducer. A residue never bound to a
// modulus uses the shared plain reducer and behaves as a plain integer.
#include "net/crypto/mod_reducer.h"

class ModInt {
public:
    ModInt() : reducer(getPlainReducer()) {}
    explicit ModInt(const ModReducer* r) : reducer(r) {}
    // The residue of the plain integer x.
    ModInt(const BigInt& x, const ModReducer* r) : reducer(r) { r->toInternal(value, x); }

    // Binds to a reducer and takes the residue of the plain integer x.
    void set(const BigInt& x, const ModReducer* r)
    {
        reducer = r;
        r->toInternal(value, x);
    }
    // The plain integer this residue stands for.
    BigInt toPlain() const;

    const BigInt& internal() const { return value; }
    BigInt& internal() { return value; }
    const ModReducer* getReducer() const { return reducer; }
    void setReducer(const ModReducer* r) { reducer = r; }
    bool isZero() const { return value.isZero(); }

private:
    BigInt value;
    const ModReducer* reducer; // not owned
};

// The first operand's reducer decides; every result lies in [0, m).
void modAdd(ModInt& a, const ModInt& b);
void modSub(ModInt& a, const ModInt& b);
// out takes a's reducer; out may be a or b.
void modMul(ModInt& out, const ModInt& a, const ModInt& b);
void modMulSmall(ModInt& a, unsigned int k);
void modSqr(ModInt& out, const ModInt& a);
// out = a^-1; zero when a has no inverse.
void modInverse(ModInt& out, const ModInt& a);

// base^exponent by a left-to-right sliding window, in the reducer's internal
// form.
ModInt modExp(const ModInt& base, const BigInt& exponent, const ModReducer* reducer);
// base^exponent mod modulus as a plain integer; zero for a zero modulus.
BigInt powMod(const BigInt& base, const BigInt& exponent, const BigInt& modulus);
