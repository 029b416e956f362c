#pragma once
// The reducer that does not reduce: residues are the integers themselves.
#include "net/crypto/mod_reducer.h"

class PlainReducer : public ModReducer {
public:
    // The modulus is nominal (the shared reducer's is 1) and never applied.
    explicit PlainReducer(const BigInt* modulus) : ModReducer(modulus) {}

    void reduce(BigInt&) const override {}
    void mul(BigInt& out, const BigInt& a, const BigInt& b) const override { ::mul(out, a, b); }
    void mulSmall(BigInt& x, unsigned int k) const override { ::mulSmall(x, k); }
    void sqr(BigInt& out, const BigInt& a) const override { ::sqr(out, a); }
    void toInternal(BigInt& out, const BigInt& x) const override { out = x; }
    void toInternal(BigInt& out, BigInt&& x) const override { out.swap(x); }
    void fromInternal(BigInt& out, BigInt& x) const override { out.swap(x); }
    bool isPlain() const override { return true; }
};
