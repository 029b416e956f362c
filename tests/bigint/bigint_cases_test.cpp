// Differential cases: every expected value in tests/data/bigint_cases.txt was
// computed with Python's integers by tests/bigint/generate_cases.py.
#include "net/crypto/bigint.h"
#include "net/crypto/modint.h"
#include "net/crypto/montgomery_reducer.h"
#include "net/crypto/p25519_reducer.h"
#include "net/crypto/plain_reducer.h"

#include "tests/support/case_file.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

typedef CaseLine Case;

// The table is read once, on the first call, and kept for the whole run, so each test walks the
// same list and the returned reference stays valid.
const std::vector<Case>& cases()
{
    static const std::vector<Case> all = loadCaseFile(ZV_TEST_DATA_DIR "/bigint_cases.txt");
    return all;
}

// "hi.lo" limbs, most significant first; leading zero limbs are kept so that
// the constructor has to normalise them away.
BigInt parse(const std::string& text)
{
    // Limbs are collected from the right end of the text, because BigInt takes its range least
    // significant limb first: "00000001.0000000a" gives {0xa, 1}.
    std::vector<unsigned int> limbs;
    size_t end = text.size();
    while (true) {
        // end is the position of the dot just handled, so the search starts one place before it.
        // For "1.a" the first pass finds the dot at 1 and reads "a", the second finds none and
        // reads "1". The test for 0 keeps end - 1 from wrapping round on empty text, which yields
        // a single zero limb.
        size_t dot = text.rfind('.', end == 0 ? 0 : end - 1);
        size_t from = dot == std::string::npos ? 0 : dot + 1;
        limbs.push_back(static_cast<unsigned int>(std::strtoul(text.substr(from, end - from).c_str(), nullptr, 16)));
        if (dot == std::string::npos)
            break;
        end = dot;
    }
    return BigInt(limbs.data(), limbs.data() + limbs.size());
}

std::string hex(const BigInt& x) { return std::string(x.toHex().c_str()); }

// Runs every case of one operation; answers how many ran.
template <class F> int forEach(const char* op, F check)
{
    int count = 0;
    for (const Case& c : cases()) {
        if (c.op != op)
            continue;
        // The trace lasts until the end of this pass, so a failure inside check() is reported with
        // the line of the data file it came from.
        SCOPED_TRACE("bigint_cases.txt line " + std::to_string(c.line));
        check(c.args);
        ++count;
    }
    // Callers compare this count with a floor, since an operation name that matches no line would
    // otherwise pass without testing anything.
    return count;
}

// Floors are divided by caseStride(): a stride of 10 asks for more than 300 lines here instead of
// 3000.
TEST(BigIntCases, TableIsPresent) { EXPECT_GT(cases().size(), 3000u / caseStride()); }

TEST(BigIntCases, Add)
{
    int n = forEach("add", [](const std::vector<std::string>& a) {
        BigInt x = parse(a[0]);
        add(x, parse(a[1]));
        EXPECT_EQ(hex(x), a[2]);
        BigInt y = parse(a[0]);
        add(y, y); // adding a value to itself doubles it
        // The table has no column for doubling, so a shift by one bit supplies the expected value.
        BigInt twice = parse(a[0]);
        shiftLeft(twice, 1);
        EXPECT_EQ(hex(y), hex(twice));
    });
    // Even if the division truncates to 0, at least one case must have run.
    EXPECT_GT(n, 300 / caseStride());
}

TEST(BigIntCases, Subtract)
{
    int n = forEach("sub", [](const std::vector<std::string>& a) {
        BigInt x = parse(a[0]);
        // True means that nothing was borrowed past the top limb, so each "sub" line needs a first
        // operand no smaller than the second.
        EXPECT_TRUE(subtract(x, parse(a[1])));
        EXPECT_EQ(hex(x), a[2]);
    });
    EXPECT_GT(n, 300 / caseStride());
}

TEST(BigIntCases, Multiply)
{
    int n = forEach("mul", [](const std::vector<std::string>& a) {
        BigInt out;
        mul(out, parse(a[0]), parse(a[1]));
        EXPECT_EQ(hex(out), a[2]);
        BigInt inPlace = parse(a[0]);
        // The two-operand form writes its product over its own first factor and must still match
        // the form with a separate output.
        mul(inPlace, parse(a[1]));
        EXPECT_EQ(hex(inPlace), a[2]);
    });
    EXPECT_GT(n, 300 / caseStride());
}

TEST(BigIntCases, Square)
{
    int n = forEach("sqr", [](const std::vector<std::string>& a) {
        BigInt out;
        sqr(out, parse(a[0]));
        EXPECT_EQ(hex(out), a[1]);
        BigInt self = parse(a[0]);
        // Input and output are one object here, so limbs must not be overwritten while they are
        // still needed.
        sqr(self, self);
        EXPECT_EQ(hex(self), a[1]);
    });
    EXPECT_GT(n, 50 / caseStride());
}

TEST(BigIntCases, Divide)
{
    int n = forEach("div", [](const std::vector<std::string>& a) {
        BigInt q;
        BigInt r;
        EXPECT_TRUE(divmod(parse(a[0]), parse(a[1]), &q, &r));
        EXPECT_EQ(hex(q), a[2]);
        EXPECT_EQ(hex(r), a[3]);
        // Each result alone, and written over an operand.
        BigInt onlyRemainder = parse(a[0]);
        // A null pointer marks a result that is not wanted. Here the remainder lands on the
        // dividend, and below the quotient lands on the divisor, so divmod must be done with its
        // operands before it stores a result.
        divmod(onlyRemainder, parse(a[1]), nullptr, &onlyRemainder);
        EXPECT_EQ(hex(onlyRemainder), a[3]);
        BigInt onlyQuotient = parse(a[1]);
        divmod(parse(a[0]), onlyQuotient, &onlyQuotient, nullptr);
        EXPECT_EQ(hex(onlyQuotient), a[2]);
    });
    EXPECT_GT(n, 300 / caseStride());
}

TEST(BigIntCases, Shifts)
{
    int n = forEach("shl", [](const std::vector<std::string>& a) {
        BigInt x = parse(a[0]);
        // The shift count is decimal text, unlike the hexadecimal operands.
        shiftLeft(x, std::atoi(a[1].c_str()));
        EXPECT_EQ(hex(x), a[2]);
        EXPECT_EQ(hex(shifted(parse(a[0]), std::atoi(a[1].c_str()))), a[2]);
    });
    // Both directions add to one count, so the floor below applies to their sum.
    n += forEach("shr", [](const std::vector<std::string>& a) {
        BigInt x = parse(a[0]);
        shiftRight(x, std::atoi(a[1].c_str()));
        EXPECT_EQ(hex(x), a[2]);
    });
    EXPECT_GT(n, 100 / caseStride());
}

TEST(BigIntCases, FoldModuloP)
{
    P25519Reducer reducer;
    int n = forEach("fold", [&](const std::vector<std::string>& a) {
        BigInt x = parse(a[0]);
        // The prime is 2^255 - 19, so 2^256 leaves 38 modulo it. Whatever lies above bit 255 can
        // therefore be multiplied by 38 and added to the low part.
        foldReduce(x, getP25519Prime(), 38);
        EXPECT_EQ(hex(x), a[1]);
        BigInt y = parse(a[0]);
        // The reducer has to give the same fully reduced value as the direct call.
        reducer.reduce(y);
        EXPECT_EQ(hex(y), a[1]);
    });
    EXPECT_GT(n, 60 / caseStride());
}

TEST(BigIntCases, FoldOtherModuli)
{
    int n = forEach("foldm", [](const std::vector<std::string>& a) {
        BigInt m = parse(a[0]);
        BigInt x = parse(a[2]);
        // Each line brings its own folding constant, in decimal, because the constant depends on
        // the modulus in a[0].
        foldReduce(x, m, static_cast<unsigned int>(std::atoi(a[1].c_str())));
        EXPECT_EQ(hex(x), a[3]);
    });
    EXPECT_GT(n, 100 / caseStride());
}

TEST(BigIntCases, P25519Reducer)
{
    P25519Reducer reducer;
    int n = forEach("p25519", [&](const std::vector<std::string>& a) {
        // The residues are handed the reducer's address, so it is declared outside the lambda and
        // outlives them.
        ModInt x(parse(a[0]), &reducer);
        ModInt y(parse(a[1]), &reducer);
        ModInt product(&reducer);
        modMul(product, x, y);
        EXPECT_EQ(hex(product.toPlain()), a[2]);
        ModInt square(&reducer);
        modSqr(square, x);
        EXPECT_EQ(hex(square.toPlain()), a[3]);
        // Squaring in place destroys x, so this comes after the checks that still need it.
        modSqr(x, x);
        EXPECT_EQ(hex(x.toPlain()), a[3]);
    });
    EXPECT_GT(n, 50 / caseStride());
}

TEST(BigIntCases, MontgomeryReducer)
{
    int n = forEach("mont", [](const std::vector<std::string>& a) {
        BigInt m = parse(a[0]);
        // The reducer is built from the address of m, so m is declared first and outlives it.
        // Montgomery reduction also needs an odd modulus, because it uses an inverse of m modulo
        // 2^32.
        MontgomeryReducer reducer(&m);
        ModInt x(parse(a[1]), &reducer);
        ModInt y(parse(a[2]), &reducer);
        ModInt product(&reducer);
        modMul(product, x, y);
        EXPECT_EQ(hex(product.toPlain()), a[3]);
        // Looks at the internal form, where a value left at or above m would not show in
        // toPlain(). Modulus 1 is exempt from the bound.
        EXPECT_TRUE(lessThan(product.internal(), m) || m.isOne());
    });
    EXPECT_GT(n, 50 / caseStride());
}

TEST(BigIntCases, PowMod)
{
    int n = forEach("modexp", [](const std::vector<std::string>& a) {
        EXPECT_EQ(hex(powMod(parse(a[0]), parse(a[1]), parse(a[2]))), a[3]);
    });
    EXPECT_GT(n, 100 / caseStride());
}

TEST(BigIntCases, ModExpWithFoldingReducer)
{
    P25519Reducer reducer;
    int n = forEach("p25519exp", [&](const std::vector<std::string>& a) {
        ModInt base(parse(a[0]), &reducer);
        EXPECT_EQ(hex(modExp(base, parse(a[1]), &reducer).toPlain()), a[2]);
    });
    EXPECT_GT(n, 20 / caseStride());
}

TEST(BigIntCases, Inverse)
{
    // The arguments are the value and then the modulus.
    int n = forEach("inv",
                    [](const std::vector<std::string>& a) { EXPECT_EQ(hex(inverse(parse(a[0]), parse(a[1]))), a[2]); });
    EXPECT_GT(n, 100 / caseStride());
}

TEST(BigIntCases, GcdAndLcm)
{
    int n =
        forEach("gcd", [](const std::vector<std::string>& a) { EXPECT_EQ(hex(gcd(parse(a[0]), parse(a[1]))), a[2]); });
    n += forEach("lcm", [](const std::vector<std::string>& a) { EXPECT_EQ(hex(lcm(parse(a[0]), parse(a[1]))), a[2]); });
    EXPECT_GT(n, 600 / caseStride());
}

TEST(BigIntCases, ModularAddAndSubtract)
{
    P25519Reducer reducer;
    // Reads the same lines as the multiplication test, using their last two columns: a[4] is the
    // sum and a[5] the difference.
    int n = forEach("p25519", [&](const std::vector<std::string>& a) {
        ModInt x(parse(a[0]), &reducer);
        ModInt y(parse(a[1]), &reducer);
        ModInt s = x;
        modAdd(s, y);
        EXPECT_EQ(hex(s.toPlain()), a[4]);
        // Starts again from x, since modAdd stored its result in s.
        ModInt d = x;
        modSub(d, y);
        EXPECT_EQ(hex(d.toPlain()), a[5]);
    });
    EXPECT_GT(n, 50 / caseStride());
}

} // namespace
