/*
 * Checks big-integer arithmetic at its edges, from raw limb routines through BigInt and the
 * reducers up to ModInt residues. Operands are built from small numbers, shifts and byte strings,
 * and results are compared with known values or with a second route to the same answer, such as
 * mul followed by divmod. A residue works through the reducer whose address it was given, so tests
 * declare the reducer before its residues. Random tests use fixed seeds, so a failure repeats.
 */
#include "net/crypto/bigint.h"
#include "net/crypto/limbs.h"
#include "net/crypto/modint.h"
#include "net/crypto/montgomery_reducer.h"
#include "net/crypto/p25519_reducer.h"
#include "net/crypto/plain_reducer.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

std::string hex(const BigInt& x) { return std::string(x.toHex().c_str()); }

// Copies the bytes into a std::vector so that they can be compared with the expected lists.
std::vector<unsigned char> bytes(const vector<unsigned char>& v)
{
    return std::vector<unsigned char>(v.begin(), v.end());
}

BigInt fromHexBytes(const std::string& text)
{
    std::vector<unsigned char> b;
    // Two digits make one byte, most significant first. An odd digit at the end is dropped, so
    // callers pass an even number of them.
    for (size_t i = 0; i + 1 < text.size(); i += 2)
        b.push_back(static_cast<unsigned char>(std::stoul(text.substr(i, 2), nullptr, 16)));
    return BigInt::fromBytes(b.data(), static_cast<uint32_t>(b.size()));
}

// This is a reference to the shared prime, so tests that need to change the value copy it first.
const BigInt& p() { return getP25519Prime(); }

TEST(BigInt, ZeroIsOneZeroLimbAndLimbRangesAreNormalised)
{
    BigInt zero;
    EXPECT_EQ(zero.size(), 1u);
    EXPECT_TRUE(zero.isZero());
    // Limbs run from least to most significant, so the three zeros after the 5 are leading zeros
    // and must be dropped.
    const unsigned int limbs[] = {5, 0, 0, 0};
    BigInt five(limbs, limbs + 4);
    EXPECT_EQ(five.size(), 1u);
    EXPECT_EQ(hex(five), "00000005");
    const unsigned int zeros[] = {0, 0, 0};
    EXPECT_TRUE(BigInt(zeros, zeros + 3).isZero());
    EXPECT_EQ(BigInt(zeros, zeros + 3).size(), 1u);
    // An empty range is accepted too and means zero.
    EXPECT_TRUE(BigInt(limbs, limbs).isZero());
}

TEST(BigInt, BytesConversions)
{
    // 33 bytes with a leading zero equal the last 32.
    std::vector<unsigned char> b33(33);
    // Bytes 1 to 32 become 0xA1 to 0xC0. The first of them is not zero, so the number needs all 32
    // bytes.
    for (int i = 1; i < 33; ++i)
        b33[i] = static_cast<unsigned char>(0xA0 + i);
    BigInt a = BigInt::fromBytes(b33.data(), 33);
    BigInt b = BigInt::fromBytes(b33.data() + 1, 32);
    EXPECT_EQ(a, b);
    EXPECT_EQ(a.toBytes().size(), 32u);
    EXPECT_EQ(bytes(a.toBytes()), std::vector<unsigned char>(b33.begin() + 1, b33.end()));

    EXPECT_TRUE(BigInt::fromBytes(nullptr, 0).isZero());
    // Without a requested length zero has no bytes at all, while toBytes(3) pads it to three.
    EXPECT_EQ(BigInt().toBytes().size(), 0u);
    EXPECT_EQ(bytes(BigInt(0x0102).toBytes()), (std::vector<unsigned char>{1, 2}));
    // Padding goes in front, which keeps the value unchanged when read most significant byte
    // first.
    EXPECT_EQ(bytes(BigInt(0x0102).toBytes(4)), (std::vector<unsigned char>{0, 0, 1, 2}));
    EXPECT_EQ(BigInt().toBytes(3).size(), 3u);

    // A value that needs 33 bytes does not fit in 32.
    BigInt big = shifted(BigInt(1), 256);
    EXPECT_EQ(big.toBytes().size(), 33u);
    // The empty result reports the misfit, where a cut-off number would look valid.
    EXPECT_EQ(big.toBytes(32).size(), 0u);
}

TEST(BigInt, BytesRoundTripAgainstLimbs)
{
    std::mt19937 rng(7);
    for (int n = 1; n < 70; ++n) {
        std::vector<unsigned char> b(n);
        for (auto& c : b)
            c = static_cast<unsigned char>(rng());
        b[0] |= 1; // no leading zero byte
        BigInt x = BigInt::fromBytes(b.data(), n);
        EXPECT_EQ(bytes(x.toBytes()), b);
        // Four bytes fill a limb and the division rounds up: 5 bytes take (5 + 3) / 4 = 2 limbs.
        EXPECT_EQ(x.size(), static_cast<uint32_t>((n + 3) / 4));
        // The byte is widened to 32 bits before its leading zeros are counted. For n = 5 and b[0]
        // = 1 that is 32 + 32 - 31 = 33 bits. The count is undefined for 0, which the forced low
        // bit of b[0] rules out.
        EXPECT_EQ(bitLength(x), static_cast<uint32_t>(8 * (n - 1) + 32 - __builtin_clz(b[0])));
    }
}

TEST(BigInt, HexText)
{
    BigInt x(10);
    addSmall(x, 0);
    // 2^32 + 10 takes two limbs, and the lower one must keep its zeros in the text.
    add(x, shifted(BigInt(1), 32));
    EXPECT_EQ(hex(x), "00000001.0000000a");
    EXPECT_EQ(hex(BigInt()), "00000000");
}

TEST(BigInt, BitQueries)
{
    EXPECT_EQ(bitLength(BigInt()), 0u);
    EXPECT_EQ(bitLength(BigInt(1)), 1u);
    EXPECT_EQ(bitLength(p()), 255u);
    // Zero has no set bit, yet answers 0 just as an odd number does, so callers who care must test
    // for zero first.
    EXPECT_EQ(lowestSetBit(BigInt()), 0u);
    EXPECT_EQ(lowestSetBit(BigInt(8)), 3u);
    EXPECT_EQ(lowestSetBit(shifted(BigInt(3), 70)), 70u);
    EXPECT_TRUE(p().testBit(254));
    EXPECT_FALSE(p().testBit(255));
}

TEST(BigInt, ComparisonBySizeThenLimbs)
{
    // The limb count decides before any limb is looked at: 5 has the larger low limb, but 2^32 has
    // one limb more.
    EXPECT_TRUE(lessThan(BigInt(5), shifted(BigInt(1), 32)));
    EXPECT_FALSE(lessThan(shifted(BigInt(1), 32), BigInt(5)));
    EXPECT_FALSE(lessThan(p(), p()));
    EXPECT_EQ(compare(p(), p()), 0);
    BigInt q(p());
    addSmall(q, 1);
    EXPECT_TRUE(lessThan(p(), q));
}

TEST(BigInt, SubtractRefusesALargerValue)
{
    BigInt a(5);
    EXPECT_FALSE(subtract(a, BigInt(6)));
    // A refused subtraction leaves zero behind, not the old value, so a caller that needs the
    // operand must keep a copy.
    EXPECT_TRUE(a.isZero());
    BigInt b(p());
    EXPECT_TRUE(subtract(b, b));
    EXPECT_TRUE(b.isZero());
    // A borrow running through zero limbs.
    BigInt c = shifted(BigInt(1), 128);
    EXPECT_TRUE(subtract(c, BigInt(1)));
    EXPECT_EQ(hex(c), "ffffffff.ffffffff.ffffffff.ffffffff");
}

TEST(BigInt, ShiftsAndTruncate)
{
    BigInt x = fromHexBytes("0123456789abcdef0011223344");
    // Thirteen bytes make four limbs, so a shift by five goes past the top and must end in a
    // proper zero.
    shiftRightLimbs(x, 5);
    EXPECT_TRUE(x.isZero());
    BigInt y(1);
    shiftLeftLimbs(y, 3);
    EXPECT_EQ(hex(y), "00000001.00000000.00000000.00000000");
    BigInt zero;
    // Shifting zero must not add limbs, or it would no longer equal the one-limb zero.
    shiftLeftLimbs(zero, 2);
    EXPECT_EQ(zero.size(), 1u);
    BigInt t = fromHexBytes("ffffffffffffffffff");
    // 36 bits are one whole limb and the low 4 bits of the next, hence the 0xf on top. At 32 bits
    // the upper limb has to disappear.
    truncate(t, 36);
    EXPECT_EQ(hex(t), "0000000f.ffffffff");
    truncate(t, 32);
    EXPECT_EQ(hex(t), "ffffffff");
    truncate(t, 0);
    EXPECT_TRUE(t.isZero());
    BigInt h(7);
    halve(h);
    EXPECT_EQ(hex(h), "00000003");
}

TEST(BigInt, DivisionEdges)
{
    BigInt q;
    BigInt r;
    EXPECT_TRUE(divmod(p(), p(), &q, &r));
    EXPECT_TRUE(q.isOne());
    EXPECT_TRUE(r.isZero());
    // A dividend below the divisor gives quotient 0 and comes back unchanged as the remainder.
    EXPECT_TRUE(divmod(BigInt(5), p(), &q, &r));
    EXPECT_TRUE(q.isZero());
    EXPECT_EQ(r, BigInt(5));
    // Division by zero is refused instead of faulting.
    EXPECT_FALSE(divmod(p(), BigInt(), &q, &r));
    // After a refusal the outputs are still set: quotient zero, and the dividend as remainder.
    EXPECT_TRUE(q.isZero());
    EXPECT_EQ(r, p());
}

TEST(BigInt, Comba256AgreesWithSchoolbook)
{
    std::mt19937 rng(11);
    for (int round = 0; round < 200; ++round) {
        uint32_t a[8], b[8], fast[16], slow[16];
        for (int i = 0; i < 8; ++i) {
            // Extreme limbs often: carries in every column.
            a[i] = (rng() & 3) == 0 ? 0xffffffffu : rng();
            b[i] = (rng() & 3) == 0 ? 0xffffffffu : rng();
        }
        // The general limbsMul is the reference. The fixed eight-limb product is checked against
        // it first, then both squaring routines against a times a.
        limbsMul8(fast, a, b);
        limbsMul(slow, a, 8, b, 8);
        EXPECT_EQ(std::vector<uint32_t>(fast, fast + 16), std::vector<uint32_t>(slow, slow + 16));
        limbsSqr8(fast, a);
        limbsMul(slow, a, 8, a, 8);
        EXPECT_EQ(std::vector<uint32_t>(fast, fast + 16), std::vector<uint32_t>(slow, slow + 16));
        limbsSqr(fast, a, 8);
        EXPECT_EQ(std::vector<uint32_t>(fast, fast + 16), std::vector<uint32_t>(slow, slow + 16));
    }
}

TEST(Fold, Edges)
{
    // 2^256 = 2 * (2^255 - 19) + 38, so the remainder is the folding constant itself.
    BigInt x = shifted(BigInt(1), 256);
    foldReduce(x, p(), 38);
    EXPECT_EQ(x, BigInt(38));
    BigInt y(p());
    // The prime must become 0 and the prime minus one must stay as it is. Together they pin down
    // the last subtraction, which has to happen at equality but not one below.
    foldReduce(y, p(), 38);
    EXPECT_TRUE(y.isZero());
    BigInt pm1(p());
    subtract(pm1, BigInt(1));
    BigInt z(pm1);
    foldReduce(z, p(), 38);
    EXPECT_EQ(z, pm1);
}

TEST(Reducers, ProgramWideObjects)
{
    EXPECT_EQ(hex(p()), "7fffffff.ffffffff.ffffffff.ffffffff.ffffffff.ffffffff.ffffffff.ffffffed");
    // The modulus 1 is only nominal, as plain residues are not reduced by it: 5 + 3 gives 8 in a
    // test further down.
    EXPECT_TRUE(getPlainReducer()->getModulus().isOne());
    EXPECT_TRUE(getPlainReducer()->isPlain());
    P25519Reducer r;
    EXPECT_EQ(&r.getModulus(), &p());
    ModInt unbound;
    // A default ModInt already has a reducer, so getReducer() is not null on it.
    EXPECT_EQ(unbound.getReducer(), getPlainReducer());
}

TEST(Reducers, MontgomerySetup)
{
    // An odd modulus of 128 bits, or four limbs, which makes R = 2^128.
    const BigInt m = fromHexBytes("f123456789abcdef13579bdf2468ace1");
    MontgomeryReducer r(&m);
    // mp * m = -1 (mod 2^32).
    EXPECT_EQ(r.getMp() * m.data()[0], 0xffffffffu);
    // R mod m with R = 2^(32 * 4).
    BigInt expect;
    divmod(shifted(BigInt(1), 128), m, nullptr, &expect);
    EXPECT_EQ(r.getRModM(), expect);
    // 0 and 1 map directly; x maps to x * R mod m and back.
    BigInt out;
    r.toInternal(out, BigInt());
    EXPECT_TRUE(out.isZero());
    r.toInternal(out, BigInt(1));
    EXPECT_EQ(out, expect);
    BigInt x(12345);
    r.toInternal(out, x);
    BigInt xr;
    // Builds x * R mod m by ordinary multiplication and division, independently of the reducer.
    mul(xr, x, shifted(BigInt(1), 128));
    divmod(xr, m, nullptr, &xr);
    EXPECT_EQ(out, xr);
    BigInt back;
    r.fromInternal(back, out);
    EXPECT_EQ(back, x);
    // mulSmall stays below m.
    ModInt v(m, &r);
    // The modulus itself is reduced on the way in, so it turns into zero.
    EXPECT_TRUE(v.isZero());
    ModInt w(BigInt(7), &r);
    // The plain product 7 * 0xffffffff has only 35 bits, but the factor is applied to the internal
    // form 7 * R mod m, where the result can outgrow m and must be reduced.
    modMulSmall(w, 0xffffffffu);
    BigInt seven(7);
    mulSmall(seven, 0xffffffffu);
    divmod(seven, m, nullptr, &seven);
    EXPECT_EQ(w.toPlain(), seven);
}

TEST(Reducers, FoldingReducerReducesPlainValuesOnTheWayIn)
{
    P25519Reducer r;
    BigInt above(p());
    addSmall(above, 9);
    ModInt x(above, &r);
    EXPECT_EQ(x.internal(), BigInt(9));
    ModInt y(shifted(BigInt(1), 300), &r);
    EXPECT_TRUE(lessThan(y.internal(), p()));
    // powMod reaches 2^300 by exponentiation, while y came from a single reduction.
    EXPECT_EQ(y.toPlain(), powMod(BigInt(2), BigInt(300), p()));
}

TEST(ModInt, ModExpWithZeroExponentIsOneInInternalForm)
{
    P25519Reducer fold;
    ModInt base(BigInt(12345), &fold);
    // With the folding reducer internal and plain form are the same, so one is simply 1.
    EXPECT_EQ(modExp(base, BigInt(), &fold).internal(), BigInt(1));
    const BigInt m = fromHexBytes("c0000000000000000000000000000001");
    MontgomeryReducer mont(&m);
    ModInt b2(BigInt(77), &mont);
    // In Montgomery form one is R mod m. A literal 1 here would convert back to a wrong value.
    EXPECT_EQ(modExp(b2, BigInt(), &mont).internal(), mont.getRModM());
    EXPECT_TRUE(modExp(b2, BigInt(), &mont).toPlain().isOne());
}

TEST(ModInt, InverseOfThreeModuloP)
{
    BigInt inv = inverse(BigInt(3), p());
    BigInt product;
    // Tests the definition, inverse times 3 leaves 1, so no expected constant is needed.
    mul(product, inv, BigInt(3));
    divmod(product, p(), nullptr, &product);
    EXPECT_TRUE(product.isOne());

    P25519Reducer r;
    ModInt three(BigInt(3), &r);
    ModInt i3(&r);
    modInverse(i3, three);
    EXPECT_EQ(i3.toPlain(), inv);
    ModInt one(&r);
    modMul(one, i3, three);
    EXPECT_TRUE(one.toPlain().isOne());
}

TEST(ModInt, InverseOfAnythingWithoutOneIsZero)
{
    // Zero serves as the answer for "no inverse", since it cannot be an inverse for a modulus
    // above 1. The cases are zero itself, a multiple of the modulus, a common factor (4 and 6
    // share 2) and modulus 0.
    EXPECT_TRUE(inverse(BigInt(), p()).isZero());
    EXPECT_TRUE(inverse(p(), p()).isZero()); // zero modulo p
    EXPECT_TRUE(inverse(BigInt(4), BigInt(6)).isZero());
    EXPECT_TRUE(inverse(BigInt(5), BigInt()).isZero());
}

TEST(ModInt, UnboundResiduesArePlainIntegers)
{
    ModInt a;
    a.set(BigInt(5), getPlainReducer());
    ModInt b;
    b.set(BigInt(3), getPlainReducer());
    modAdd(a, b);
    EXPECT_EQ(a.toPlain(), BigInt(8));
    // Takes the 3 away again, so a is back at 5 for the product below.
    modSub(a, b);
    EXPECT_EQ(a.toPlain(), BigInt(5));
    ModInt c;
    modMul(c, a, b);
    EXPECT_EQ(c.toPlain(), BigInt(15));
    modMulSmall(c, 4);
    EXPECT_EQ(c.toPlain(), BigInt(60));
}

TEST(ModInt, ResultsAreTheFirstOperandsReducers)
{
    P25519Reducer r;
    ModInt a(BigInt(2), &r);
    ModInt out;
    // out starts with the plain reducer and must take over that of a, or its stored value would
    // later be converted by the wrong one.
    modMul(out, a, a);
    EXPECT_EQ(out.getReducer(), &r);
    ModInt sq;
    modSqr(sq, a);
    EXPECT_EQ(sq.getReducer(), &r);
    EXPECT_EQ(sq.toPlain(), BigInt(4));
}

TEST(Gcd, Edges)
{
    EXPECT_EQ(gcd(BigInt(), BigInt(12)), BigInt(12));
    EXPECT_EQ(gcd(BigInt(12), BigInt()), BigInt(12));
    EXPECT_EQ(gcd(BigInt(48), BigInt(180)), BigInt(12));
    // 3 * 2^100 and 5 * 2^90 share only the factor 2^90, which exercises long runs of low zero
    // bits.
    EXPECT_EQ(gcd(shifted(BigInt(3), 100), shifted(BigInt(5), 90)), shifted(BigInt(1), 90));
    // gcd(0, 0) is itself zero, so dividing the product by it is not an option here.
    EXPECT_TRUE(lcm(BigInt(), BigInt()).isZero());
    EXPECT_TRUE(lcm(BigInt(), BigInt(7)).isZero());
    EXPECT_EQ(lcm(BigInt(4), BigInt(6)), BigInt(12));
}

TEST(PowMod, TrivialModuli)
{
    EXPECT_TRUE(powMod(BigInt(3), BigInt(4), BigInt()).isZero());
    // Modulo 1 everything is 0, whatever the base and exponent.
    EXPECT_TRUE(powMod(BigInt(3), BigInt(4), BigInt(1)).isZero());
    // The modulus 100 is even, so Montgomery reduction cannot serve it and powMod needs another
    // way to get 81.
    EXPECT_EQ(powMod(BigInt(3), BigInt(4), BigInt(100)), BigInt(81));
    EXPECT_EQ(powMod(BigInt(3), BigInt(0), BigInt(100)), BigInt(1));
}

} // namespace
