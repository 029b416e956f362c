/*
 * Does arithmetic on residues in their reducer's internal form. Products and squares are handed to
 * the reducer, while sums and differences are corrected here by adding or subtracting the modulus,
 * on stack arrays when it is short and both operands are already below it. The first operand's
 * reducer governs each operation and the second's is not checked, so both must be in the same
 * form.
 */
#include "net/crypto/modint.h"

#include "net/crypto/limbs.h"

namespace {

// Moduli up to this many limbs add and subtract on the stack.
const uint32_t SHORT_LIMBS = 16;

// Copies x into n + 1 limbs, zero-padded; x has at most n limbs.
void widen(uint32_t* out, const BigInt& x, uint32_t n)
{
    uint32_t i = 0;
    for (; i < x.size(); ++i)
        out[i] = x.data()[i];
    // The inclusive bound also clears limb n, which gives a sum room for its carry.
    for (; i <= n; ++i)
        out[i] = 0;
}

// Residues of a short modulus: both operands below m, so the sum is below
// 2m and one conditional subtraction brings it back.
bool shortOperands(const BigInt& m, const BigInt& a, const BigInt& b)
{
    uint32_t n = m.size();
    return n <= SHORT_LIMBS && a.size() <= n && b.size() <= n;
}

} // namespace

BigInt ModInt::toPlain() const
{
    // fromInternal consumes its input, so a copy is handed over and this residue stays intact.
    BigInt copy(value);
    BigInt out;
    reducer->fromInternal(out, copy);
    return out;
}

void modAdd(ModInt& a, const ModInt& b)
{
    const ModReducer* r = a.getReducer();
    // This test comes before any use of the modulus, which is only nominal for a plain reducer.
    if (r->isPlain()) {
        add(a.internal(), b.internal());
        return;
    }
    const BigInt& m = r->getModulus();
    if (shortOperands(m, a.internal(), b.internal()) && lessThan(a.internal(), m) && lessThan(b.internal(), m)) {
        uint32_t n = m.size();
        uint32_t x[SHORT_LIMBS + 1], y[SHORT_LIMBS + 1], z[SHORT_LIMBS + 1];
        widen(x, a.internal(), n);
        widen(y, b.internal(), n);
        widen(z, m, n);
        limbsAdd(x, x, y, n + 1);
        // With m = 13, 9 + 8 = 17 becomes 4; equality must subtract too, so that 6 + 7 gives 0 and
        // not 13.
        if (limbsCompare(x, z, n + 1) >= 0)
            limbsSub(x, x, z, n + 1);
        a.internal().assign(x, n);
        return;
    }
    add(a.internal(), b.internal());
    if (!lessThan(a.internal(), r->getModulus()))
        subtract(a.internal(), r->getModulus());
}

void modSub(ModInt& a, const ModInt& b)
{
    const ModReducer* r = a.getReducer();
    const BigInt& m = r->getModulus();
    if (!r->isPlain() && shortOperands(m, a.internal(), b.internal()) && lessThan(a.internal(), m) &&
        lessThan(b.internal(), m)) {
        uint32_t n = m.size();
        uint32_t x[SHORT_LIMBS + 1], y[SHORT_LIMBS + 1], z[SHORT_LIMBS + 1];
        widen(x, a.internal(), n);
        widen(y, b.internal(), n);
        widen(z, m, n);
        // A borrow means the difference wrapped modulo 2^(32(n + 1)); adding m wraps it back. With
        // m = 13, 3 - 8 wraps to 5 below that power and ends as 8.
        if (limbsSub(x, x, y, n + 1) != 0)
            limbsAdd(x, x, z, n + 1);
        a.internal().assign(x, n + 1);
        return;
    }
    // Adding m first keeps the subtraction from going below zero when both operands are reduced.
    if (!r->isPlain() && lessThan(a.internal(), b.internal()))
        add(a.internal(), r->getModulus());
    subtract(a.internal(), b.internal());
}

void modMul(ModInt& out, const ModInt& a, const ModInt& b)
{
    const ModReducer* r = a.getReducer();
    r->mul(out.internal(), a.internal(), b.internal());
    out.setReducer(r);
}

void modMulSmall(ModInt& a, unsigned int k) { a.getReducer()->mulSmall(a.internal(), k); }

void modSqr(ModInt& out, const ModInt& a)
{
    const ModReducer* r = a.getReducer();
    r->sqr(out.internal(), a.internal());
    out.setReducer(r);
}

void modInverse(ModInt& out, const ModInt& a)
{
    const ModReducer* r = a.getReducer();
    // The inverse is taken on the plain integer and converted back, because inverting an internal
    // form such as x * R would not give the internal form of x^-1.
    BigInt plain = a.toPlain();
    r->toInternal(out.internal(), inverse(plain, r->getModulus()));
    out.setReducer(r);
}
