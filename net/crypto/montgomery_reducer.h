#pragma once
// Montgomery reduction for an odd modulus m of n limbs: the residue x is kept
// as x * R mod m with R = 2^(32n).
#include "net/crypto/mod_reducer.h"

class MontgomeryReducer : public ModReducer {
public:
    // The modulus must be odd and outlive the reducer.
    explicit MontgomeryReducer(const BigInt* modulus);

    void reduce(BigInt& x) const override;
    void mul(BigInt& out, const BigInt& a, const BigInt& b) const override;
    void mulSmall(BigInt& x, unsigned int k) const override;
    void sqr(BigInt& out, const BigInt& a) const override;
    void toInternal(BigInt& out, const BigInt& x) const override;
    void toInternal(BigInt& out, BigInt&& x) const override;
    void fromInternal(BigInt& out, BigInt& x) const override;

    unsigned int getMp() const { return mp; }
    const BigInt& getRModM() const { return rModM; }

private:
    unsigned int mp; // -m^-1 mod 2^32
    BigInt rModM;
};
