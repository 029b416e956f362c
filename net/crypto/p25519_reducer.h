#pragma once
// Reduction modulo p = 2^255 - 19 by folding: 2^256 is congruent to 38.
// Residues are kept as themselves, fully reduced into [0, p).
#include "net/crypto/mod_reducer.h"

class P25519Reducer : public ModReducer {
public:
    P25519Reducer() : ModReducer(&getP25519Prime()) {}

    void reduce(BigInt& x) const override;
    void mul(BigInt& out, const BigInt& a, const BigInt& b) const override;
    void mulSmall(BigInt& x, unsigned int k) const override;
    void sqr(BigInt& out, const BigInt& a) const override;
    void toInternal(BigInt& out, const BigInt& x) const override;
    void toInternal(BigInt& out, BigInt&& x) const override;
    void fromInternal(BigInt& out, BigInt& x) const override { out.swap(x); }
};
