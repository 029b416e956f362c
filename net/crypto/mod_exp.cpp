/*
 * Raises residues to big powers. powMod picks the route by modulus: odd ones go through a
 * MontgomeryReducer and the sliding window of modExp, even ones through square and multiply with a
 * division after each product. modExp scans the exponent from its top bit, collects w bits
 * starting at a one and multiplies by one table entry per full window. A zero exponent never
 * leaves mode 0, so the residue of one comes back.
 */
#include "net/crypto/modint.h"
#include "net/crypto/montgomery_reducer.h"

namespace {

uint32_t windowWidth(uint32_t bits)
{
    if (bits < 24)
        return 1;
    if (bits < 80)
        return 3;
    if (bits < 240)
        return 4;
    if (bits < 672)
        return 5;
    return 6;
}

} // namespace

ModInt modExp(const ModInt& base, const BigInt& exponent, const ModReducer* reducer)
{
    const uint32_t w = windowWidth(bitLength(exponent));
    const uint32_t half = 1u << (w - 1);
    // M[1] and M[2^(w-1)] .. M[2^w - 1]: every full window starts with a one.
    vector<ModInt> M(1u << w);
    M[1] = base;
    M[1].setReducer(reducer);
    if (w > 1) {
        M[half] = M[1];
        // w - 1 squarings give base^half; with w = 5 that is base^16, and the next loop fills 17
        // to 31.
        for (uint32_t i = 0; i + 1 < w; ++i)
            modSqr(M[half], M[half]);
        for (uint32_t k = half + 1; k < (1u << w); ++k)
            modMul(M[k], M[k - 1], M[1]);
    }

    ModInt result(BigInt(1), reducer);
    int mode = 0; // 0: leading zeros, 1: between windows, 2: collecting
    uint32_t count = 0;
    uint32_t window = 0;
    for (uint32_t i = exponent.size(); i-- > 0;) {
        const uint32_t limb = exponent.data()[i];
        for (int bit = 31; bit >= 0; --bit) {
            uint32_t b = (limb >> bit) & 1;
            if (mode == 0 && b == 0)
                continue;
            if (mode == 1 && b == 0) {
                modSqr(result, result);
                continue;
            }
            ++count;
            // Bits enter from the top of the window: with w = 4 the bits 1, 0, 1, 1 make it 8, 8,
            // 10, 11.
            window |= b << (w - count);
            mode = 2;
            if (count == w) {
                for (uint32_t j = 0; j < w; ++j)
                    modSqr(result, result);
                modMul(result, result, M[window]);
                count = 0;
                window = 0;
                mode = 1;
            }
        }
    }
    if (mode == 2) {
        // Fewer than w bits are left, so they are taken singly as they shift into bit w: with w =
        // 3 and leftovers 1, 0 the window goes 4, 8, 16 and only the first step multiplies.
        for (uint32_t j = 0; j < count; ++j) {
            modSqr(result, result);
            window <<= 1;
            if (window & (1u << w))
                modMul(result, result, M[1]);
        }
    }
    return result;
}

namespace {

// Square and multiply with division: the even moduli that Montgomery's
// reduction cannot serve.
BigInt powModByDivision(const BigInt& base, const BigInt& exponent, const BigInt& modulus)
{
    BigInt b;
    divmod(base, modulus, nullptr, &b);
    BigInt result(1);
    divmod(result, modulus, nullptr, &result);
    for (uint32_t bit = bitLength(exponent); bit-- > 0;) {
        sqr(result, result);
        divmod(result, modulus, nullptr, &result);
        if (exponent.testBit(bit)) {
            mul(result, b);
            divmod(result, modulus, nullptr, &result);
        }
    }
    return result;
}

} // namespace

BigInt powMod(const BigInt& base, const BigInt& exponent, const BigInt& modulus)
{
    if (modulus.isZero() || modulus.isOne())
        return BigInt();
    if (!modulus.isOdd())
        return powModByDivision(base, exponent, modulus);
    MontgomeryReducer reducer(&modulus);
    ModInt b(base, &reducer);
    // toPlain has to run here, while the local reducer that the result points to still exists.
    return modExp(b, exponent, &reducer).toPlain();
}
