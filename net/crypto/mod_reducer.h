#pragma once
// Interchangeable strategies of modular reduction. A residue lives in its
// reducer's internal form; the reducer multiplies, squares and reduces it and
// converts plain integers in and out of that form.
#include "net/crypto/bigint.h"

class ModReducer {
public:
    explicit ModReducer(const BigInt* modulus) : modulus(modulus) {}

    // x in place to the internal form's range.
    virtual void reduce(BigInt& x) const = 0;
    // out = a * b reduced; out may be a or b.
    virtual void mul(BigInt& out, const BigInt& a, const BigInt& b) const = 0;
    virtual void mulSmall(BigInt& x, unsigned int k) const = 0;
    // out = a^2 reduced; out may be a.
    virtual void sqr(BigInt& out, const BigInt& a) const = 0;
    virtual ~ModReducer() {}
    virtual void toInternal(BigInt& out, const BigInt& x) const = 0;
    virtual void toInternal(BigInt& out, BigInt&& x) const = 0;
    // The plain integer of x; x is consumed.
    virtual void fromInternal(BigInt& out, BigInt& x) const = 0;
    // True for the reducer that does not reduce: its residues are plain
    // integers, added and subtracted without a modulus.
    virtual bool isPlain() const { return false; }

    const BigInt& getModulus() const { return *modulus; }

protected:
    const BigInt* modulus; // not owned

private:
    ModReducer(const ModReducer&) = delete;
    ModReducer& operator=(const ModReducer&) = delete;
};

// Program-wide values, built at start-up: the prime 2^255 - 19 and the shared
// reducer of residues that were never bound to a modulus.
const BigInt& getP25519Prime();
const ModReducer* getPlainReducer();
