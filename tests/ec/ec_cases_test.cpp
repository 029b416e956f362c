// Differential cases: every expected value in tests/data/ec_cases.txt was
// computed in affine coordinates with Python's integers by
// tests/ec/generate_cases.py.
#include "net/crypto/ec.h"

#include "tests/support/case_file.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

typedef CaseLine Case;

// Loads the file once, on first use; later calls share the same list.
const std::vector<Case>& cases()
{
    static const std::vector<Case> all = loadCaseFile(ZV_TEST_DATA_DIR "/ec_cases.txt");
    return all;
}

BigInt big(const std::string& text)
{
    std::vector<unsigned char> b;
    // Takes two hexadecimal digits per byte. A last single digit would be dropped without notice,
    // so the numbers in the case file need an even number of digits.
    for (size_t i = 0; i + 1 < text.size(); i += 2)
        b.push_back(static_cast<unsigned char>(std::stoul(text.substr(i, 2), nullptr, 16)));
    return BigInt::fromBytes(b.data(), static_cast<uint32_t>(b.size()));
}

// Runs check on the arguments of each case whose operation is op and answers how many there were.
// Callers must test that count, because a missing or misspelt operation would otherwise pass with
// nothing checked.
template <class F> int forEach(const char* op, F check)
{
    int count = 0;
    for (const Case& c : cases()) {
        if (c.op != op)
            continue;
        // Adds the case's line in the data file to every failure reported inside check.
        SCOPED_TRACE("ec_cases.txt line " + std::to_string(c.line));
        // A failing ASSERT inside check leaves only that lambda, so the following cases still run
        // and this one is still counted.
        check(c.args);
        ++count;
    }
    return count;
}

class CurveCases : public ::testing::Test {
protected:
    EcCurve curve;

    EcPoint point(const std::string& u, const std::string& parity)
    {
        EcPoint p = curve.liftX(big(u), parity == "1");
        // EXPECT and not ASSERT, because ASSERT needs a function that returns void.
        EXPECT_FALSE(curve.isInfinity(p));
        return p;
    }
    void expectPoint(const EcPoint& p, const std::string& u, const std::string& parity)
    {
        // Leaves before the conversion below when there is no finite point to convert.
        ASSERT_FALSE(curve.isInfinity(p));
        bool odd = false;
        EXPECT_EQ(curve.toMontgomery(p, &odd), big(u));
        EXPECT_EQ(odd, parity == "1");
    }
};

TEST_F(CurveCases, Lift)
{
    int n = forEach("lift", [&](const std::vector<std::string>& a) {
        EcPoint p = curve.liftX(big(a[0]), a[1] == "1");
        EXPECT_EQ(p.X.toPlain(), big(a[2]));
        EXPECT_EQ(p.Y.toPlain(), big(a[3]));
        // With this coordinate equal to one, the other two can be compared directly with the
        // affine values from the file.
        EXPECT_TRUE(p.Z.toPlain().isOne());
    });
    EXPECT_GT(n, 25);
}

// The parity byte is taken by its value: 0 and 1 pick that y, every other
// value the negated square root, even or odd.
TEST_F(CurveCases, DecodeTakesTheParityByteByItsValue)
{
    int negatedEven = 0, negatedOdd = 0;
    int n = forEach("decode", [&](const std::vector<std::string>& a) {
        std::vector<unsigned char> enc(33, 0);
        vector<unsigned char> u = big(a[0]).toBytes(32);
        for (int i = 0; i < 32; ++i)
            enc[i] = u[i];
        // The encoding is 32 bytes of u followed by this byte, which the file gives in hexadecimal
        // and which may be greater than 1.
        enc[32] = static_cast<unsigned char>(std::stoul(a[1], nullptr, 16));
        EcPoint p = curve.decode(enc.data(), 33);
        EXPECT_EQ(p.X.toPlain(), big(a[2]));
        EXPECT_EQ(p.Y.toPlain(), big(a[3]));
        EXPECT_TRUE(curve.isValid(p));
        // Counts only bytes above 1, sorted by whether the expected y is odd.
        if (enc[32] > 1)
            ++(big(a[3]).isOdd() ? negatedOdd : negatedEven);
    });
    EXPECT_GT(n, 10);
    // The cases must show both outcomes, or an "any other byte is odd" rule
    // would pass them.
    EXPECT_GT(negatedEven, 0);
    EXPECT_GT(negatedOdd, 0);
}

TEST_F(CurveCases, NoLift)
{
    int n = forEach("nolift", [&](const std::vector<std::string>& a) {
        EcPoint p = curve.liftX(big(a[0]), false);
        // A u without a point is reported as three zero coordinates, which isValid must then
        // reject.
        EXPECT_TRUE(p.X.isZero() && p.Y.isZero() && p.Z.isZero());
        EXPECT_FALSE(curve.isValid(p));
    });
    EXPECT_GT(n, 10);
}

TEST_F(CurveCases, PointsOfOrderDividingEightAreInvalid)
{
    int n = forEach("torsion", [&](const std::vector<std::string>& a) {
        EcPoint p = curve.liftX(big(a[0]), a[1] == "1");
        // The point of order 2 has u = 0, which does not lift at all.
        if (a[2] != "2") {
            ASSERT_FALSE(curve.isInfinity(p));
            EXPECT_TRUE(curve.isInfinity(curve.multiply(BigInt(8), p)));
            // a[2] is the point's order, a power of two. Reaching infinity at the order but not at
            // half of it proves the order exactly: for 8, 8p is infinity and 4p is not.
            EXPECT_TRUE(curve.isInfinity(curve.multiply(BigInt(std::stoul(a[2])), p)));
            EXPECT_FALSE(curve.isInfinity(curve.multiply(BigInt(std::stoul(a[2]) / 2), p)));
        } else {
            EXPECT_TRUE(curve.isInfinity(p));
        }
        EXPECT_FALSE(curve.isValid(p));
        std::vector<unsigned char> enc(33, 0);
        vector<unsigned char> u = big(a[0]).toBytes(32);
        for (int i = 0; i < 32; ++i)
            enc[i] = u[i];
        enc[32] = a[1] == "1" ? 1 : 0;
        // The same point must also be rejected when it arrives in its encoded form.
        EXPECT_FALSE(curve.isValid(curve.decode(enc.data(), 33)));
    });
    EXPECT_EQ(n, 7);
}

TEST_F(CurveCases, Multiply)
{
    int n = forEach("mul", [&](const std::vector<std::string>& a) {
        EcPoint p = point(a[0], a[1]);
        EcPoint r = curve.multiply(big(a[2]), p);
        expectPoint(r, a[3], a[4]);
        // Ties the two answers together: a product is valid exactly when eight times it is not
        // infinity.
        EXPECT_TRUE(curve.isValid(r) == !curve.isInfinity(curve.multiply(BigInt(8), r)));
    });
    // Scalars that take the point to infinity are separate cases, as there is no u or parity to
    // compare.
    n += forEach("mulinf", [&](const std::vector<std::string>& a) {
        EcPoint p = point(a[0], a[1]);
        EXPECT_TRUE(curve.isInfinity(curve.multiply(big(a[2]), p)));
    });
    EXPECT_GT(n, 70);
}

TEST_F(CurveCases, Add)
{
    int n = forEach("add", [&](const std::vector<std::string>& a) {
        EcPoint p = point(a[0], a[1]);
        EcPoint q = point(a[2], a[3]);
        // Leave Z = 1 on both sides so the projective formulas do real work.
        EcScratch s;
        // Builds p again as 3p - 2p, which gives the same point in other coordinates.
        EcPoint p3 = curve.multiply(BigInt(3), p);
        EcPoint p2 = p;
        curve.doublePoint(p2, s);
        curve.addPoint(p3, curve.negate(p2), s); // p again, Z != 1
        curve.addPoint(p3, q, s);
        // "inf" marks a sum that cancels out, so the file has no coordinates for it.
        if (a[4] == "inf")
            EXPECT_TRUE(curve.isInfinity(p3));
        else
            expectPoint(p3, a[4], a[5]);
        // Adds the lifted points as they are. Both routes must reach the same sum, whatever
        // coordinates the first point came in.
        EcPoint direct = p;
        curve.addPoint(direct, q, s);
        if (a[4] == "inf")
            EXPECT_TRUE(curve.isInfinity(direct));
        else
            expectPoint(direct, a[4], a[5]);
    });
    EXPECT_GT(n, 30);
}

} // namespace
