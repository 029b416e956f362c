/*
 * Checks elliptic-curve arithmetic against RFC 7748 vectors and against algebraic identities. Hex
 * text becomes big integers or clamped scalars, a u-coordinate is lifted to a Weierstrass point,
 * the point is multiplied, and the result goes back to a little-endian u for comparison. The curve
 * tests share a fixture that holds the curve and its base point. Points are compared in affine
 * form unless a test pins the stored coordinates themselves. The last tests cover the uncompressed
 * point format, which needs no curve object.
 */
#include "net/crypto/ec.h"

#include <gtest/gtest.h>

#include "tests/crypto/hex.h"

#include <string>
#include <vector>

namespace {

// The unqualified vector is the project's own container; copying it into std::vector lets
// GoogleTest compare and print the bytes.
std::vector<unsigned char> bytes(const vector<unsigned char>& v)
{
    return std::vector<unsigned char>(v.begin(), v.end());
}

// Reads the hex most significant byte first, so "0123" becomes 0x0123, or 291.
BigInt big(const std::string& hexText)
{
    std::vector<unsigned char> b = hex(hexText.c_str());
    return BigInt::fromBytes(b.data(), static_cast<uint32_t>(b.size()));
}

// The prime order of the base point's subgroup, 2^252 plus a 125-bit term, written most
// significant byte first.
const char* const ORDER_L = "1000000000000000000000000000000014def9dea2f79cd65812631a5cf5d3ed";

// RFC 7748: the scalar's little-endian bytes clamped (low three bits and bit
// 255 cleared, bit 254 set), then read as a big-endian integer.
BigInt clampedScalar(const std::string& littleEndianHex)
{
    // The text must give 32 bytes, because index 31 and the length 32 below are fixed.
    std::vector<unsigned char> k = hex(littleEndianHex.c_str());
    // Makes the scalar a multiple of 8, the curve's cofactor, so a small-order part of the input
    // point is multiplied away.
    k[0] &= 248;
    k[31] &= 127;
    // A last byte of 0x2a stays 0x2a after the mask and becomes 0x6a here.
    k[31] |= 64;
    std::vector<unsigned char> be(k.rbegin(), k.rend());
    return BigInt::fromBytes(be.data(), 32);
}

// RFC 7748: a u-coordinate's little-endian bytes with bit 255 masked.
BigInt uCoordinate(const std::string& littleEndianHex)
{
    std::vector<unsigned char> u = hex(littleEndianHex.c_str());
    // A last byte of 0x93 becomes 0x13, since bit 255 is not part of the coordinate.
    u[31] &= 127;
    std::vector<unsigned char> be(u.rbegin(), u.rend());
    return BigInt::fromBytes(be.data(), 32);
}

// Turns a point back into the text form of the vectors. The width of 32 keeps leading zero bytes;
// without them the reversed string would come out short.
std::string littleEndianU(const EcCurve& curve, const EcPoint& p)
{
    std::vector<unsigned char> be = bytes(curve.toMontgomery(p).toBytes(32));
    return toHex(std::vector<unsigned char>(be.rbegin(), be.rend()));
}

// X25519(k, u) computed as k * lift(u) on the Weierstrass curve.
std::string x25519(const EcCurve& curve, const std::string& scalar, const std::string& u)
{
    // Even y is a free choice: P and -P share their u, and so do kP and k(-P), so the other root
    // would give the same result.
    EcPoint base = curve.liftX(uCoordinate(u), false);
    // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function that
    // returns a value.
    EXPECT_FALSE(curve.isInfinity(base)) << "u does not lift: " << u;
    return littleEndianU(curve, curve.multiply(clampedScalar(scalar), base));
}

// Compares the points themselves, since one point can be stored as many different X, Y, Z triples.
bool samePoint(const EcCurve& curve, const EcPoint& a, const EcPoint& b)
{
    // Infinity has no affine coordinates, so it is settled before toAffine: two infinities match,
    // one alone does not.
    if (curve.isInfinity(a) || curve.isInfinity(b))
        return curve.isInfinity(a) == curve.isInfinity(b);
    BigInt ax, ay, bx, by;
    curve.toAffine(a, ax, ay);
    curve.toAffine(b, bx, by);
    return ax == bx && ay == by;
}

class Curve : public ::testing::Test {
protected:
    EcCurve curve;
    // Members are initialised in declaration order, so curve must stay above G.
    EcPoint G = curve.liftX(BigInt(9), false);
};

TEST_F(Curve, BasePointAndItsEncoding)
{
    EXPECT_FALSE(curve.isInfinity(G));
    EXPECT_TRUE(G.Z.toPlain().isOne());
    std::vector<unsigned char> expect(33, 0);
    // The encoding is a 32-byte big-endian u followed by a parity byte: 9 lands at index 31, and
    // index 32 stays 0 for even y.
    expect[31] = 0x09;
    EXPECT_EQ(bytes(curve.encode(G)), expect);
    EXPECT_TRUE(curve.isValid(G));
    // x = 9 + A/3: the Weierstrass x of the base point.
    BigInt x, y;
    curve.toAffine(G, x, y);
    // A = 486662 is not a multiple of 3, so A/3 is a division modulo p, which explains the long
    // run of a's.
    EXPECT_EQ(toHex(bytes(x.toBytes(32))), "2aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaad245a");
    EXPECT_FALSE(y.isOdd());
    EXPECT_EQ(bytes(curve.toMontgomeryBytes(G)), std::vector<unsigned char>{9});
}

TEST_F(Curve, OrderOfTheBasePoint)
{
    EXPECT_TRUE(curve.isInfinity(curve.multiply(big(ORDER_L), G)));
    // One step past the order must return to G, which a multiply that answered infinity for large
    // scalars would fail.
    BigInt lPlusOne = big(ORDER_L);
    addSmall(lPlusOne, 1);
    EXPECT_TRUE(samePoint(curve, curve.multiply(lPlusOne, G), G));
}

TEST_F(Curve, DecodeOfWrongLengthsGivesTheAllZeroPoint)
{
    std::vector<unsigned char> enc = bytes(curve.encode(G));
    // Lengths on both sides of 33. The buffers start with the bytes of a good encoding, so a
    // refusal comes from the length and not from the content.
    for (size_t n : {0u, 1u, 32u, 34u, 64u}) {
        std::vector<unsigned char> b(n, 0);
        for (size_t i = 0; i < n && i < enc.size(); ++i)
            b[i] = enc[i];
        EcPoint p = curve.decode(b.data(), static_cast<uint32_t>(n));
        EXPECT_TRUE(p.X.isZero() && p.Y.isZero() && p.Z.isZero()) << n;
        EXPECT_FALSE(curve.isValid(p));
    }
    EcPoint back = curve.decode(enc.data(), 33);
    EXPECT_TRUE(samePoint(curve, back, G));
}

TEST_F(Curve, EncodingRoundTripsWithParity)
{
    EcPoint odd = curve.liftX(BigInt(9), true);
    std::vector<unsigned char> enc = bytes(curve.encode(odd));
    EXPECT_EQ(enc[32], 1);
    EXPECT_TRUE(samePoint(curve, curve.decode(enc.data(), 33), odd));
    // The two roots are y and p - y. As p is odd, one is even and the other odd, so asking for the
    // other parity amounts to negation.
    EXPECT_TRUE(samePoint(curve, odd, curve.negate(G)));
    EXPECT_EQ(bytes(stripParity(curve.encode(odd))), std::vector<unsigned char>(enc.begin(), enc.begin() + 32));
    EXPECT_TRUE(stripParity(vector<unsigned char>()).empty());
}

TEST_F(Curve, ZeroAndNonSquaresDoNotLift)
{
    // u = 0 solves the curve equation with v = 0, the point of order two, yet the lift is expected
    // to answer with Z = 0.
    EcPoint p = curve.liftX(BigInt(), false);
    EXPECT_TRUE(p.Z.isZero());
    // u = 2 is on the twist: 8 + 4A + 2 is not a square modulo p.
    EXPECT_TRUE(curve.liftX(BigInt(2), false).Z.isZero());
}

TEST_F(Curve, LiftReducesUModuloP)
{
    BigInt u(getP25519Prime());
    // p + 9 is 2^255 - 10, so it still fits the 32 bytes taken below.
    addSmall(u, 9);
    EcPoint p = curve.liftX(u, false);
    EXPECT_TRUE(samePoint(curve, p, G));
    std::vector<unsigned char> enc = bytes(curve.encode(G));
    std::vector<unsigned char> above = bytes(u.toBytes(32));
    above.push_back(0);
    EXPECT_TRUE(samePoint(curve, curve.decode(above.data(), 33), G));
    EXPECT_EQ(bytes(curve.encode(curve.decode(above.data(), 33))), enc);
}

TEST_F(Curve, AdditionDoublingAndNegation)
{
    EcScratch s;
    EcPoint twice = G;
    curve.doublePoint(twice, s);
    EcPoint sum = G;
    // Adding a point to itself makes the usual slope 0/0, so equal inputs have to end up as a
    // doubling.
    curve.addPoint(sum, G, s);
    EXPECT_TRUE(samePoint(curve, sum, twice));
    EcPoint opposite = G;
    curve.addPoint(opposite, curve.negate(G), s);
    EXPECT_TRUE(curve.isInfinity(opposite));
    // Infinity is the neutral element on either side.
    EcPoint inf = curve.zeroPoint();
    EcPoint left = inf;
    curve.addPoint(left, twice, s);
    EXPECT_TRUE(samePoint(curve, left, twice));
    EcPoint right = twice;
    curve.addPoint(right, inf, s);
    EXPECT_TRUE(samePoint(curve, right, twice));
    // Negating a point with Z != 1 goes through affine form.
    EcPoint n = curve.negate(twice);
    EXPECT_TRUE(n.Z.toPlain().isOne());
    curve.addPoint(n, twice, s);
    EXPECT_TRUE(curve.isInfinity(n));
}

TEST_F(Curve, AffineRoundTrip)
{
    EcPoint p = curve.multiply(BigInt(12345), G);
    BigInt x, y;
    curve.toAffine(p, x, y);
    EXPECT_TRUE(samePoint(curve, curve.fromAffine(x, y), p));
    EXPECT_TRUE(curve.fromAffine(x, y).Z.toPlain().isOne());
}

TEST_F(Curve, MultiplyAgainstRepeatedAddition)
{
    EcScratch s;
    EcPoint sum = curve.zeroPoint();
    // At the check sum holds kG, starting from infinity for k = 0, and it is advanced afterwards.
    // Scalars up to 80 have at most seven bits.
    for (unsigned int k = 0; k <= 80; ++k) {
        EXPECT_TRUE(samePoint(curve, curve.multiply(BigInt(k), G), sum)) << k;
        curve.addPoint(sum, G, s);
    }
}

TEST_F(Curve, MultiplySmallScalarsExactly)
{
    // k = 1 is P itself; k = 8 is the first table entry, P doubled three times.
    EcPoint one = curve.multiply(BigInt(1), G);
    // Compares stored coordinates, unlike samePoint, so a multiply that reached the same point by
    // other steps and with another Z would fail here.
    EXPECT_EQ(one.X.internal(), G.X.internal());
    EXPECT_EQ(one.Y.internal(), G.Y.internal());
    EXPECT_EQ(one.Z.internal(), G.Z.internal());
    EcScratch s;
    EcPoint t0 = G;
    for (int i = 0; i < 3; ++i)
        curve.doublePoint(t0, s);
    EcPoint eight = curve.multiply(BigInt(8), G);
    EXPECT_EQ(eight.X.internal(), t0.X.internal());
    EXPECT_EQ(eight.Y.internal(), t0.Y.internal());
    EXPECT_EQ(eight.Z.internal(), t0.Z.internal());
    EXPECT_TRUE(curve.isInfinity(curve.multiply(BigInt(), G)));
}

TEST_F(Curve, MultiplyTwoIsTheSumOfTwoMultiplies)
{
    EcScratch s;
    EcPoint Q = curve.multiply(BigInt(777), G);
    // Covers two zero scalars, a zero on either side and unequal lengths. In the last pair 2^255 -
    // 1 exceeds the group order, and the second scalar is the order minus one, which takes Q to
    // -Q.
    const char* scalars[][2] = {
        {"00", "00"},
        {"01", "00"},
        {"00", "03"},
        {"0f", "0123"},
        {"123456789abcdef0fedcba9876543210", "ff"},
        {"7fffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff",
         "1000000000000000000000000000000014def9dea2f79cd65812631a5cf5d3ec"},
    };
    for (auto& pair : scalars) {
        BigInt k1 = big(pair[0]);
        BigInt k2 = big(pair[1]);
        EcPoint expect = curve.multiply(k1, G);
        curve.addPoint(expect, curve.multiply(k2, Q), s);
        EXPECT_TRUE(samePoint(curve, curve.multiplyTwo(k1, G, k2, Q), expect)) << pair[0] << " " << pair[1];
    }
}

TEST_F(Curve, ToMontgomeryReturnsTheLiftedU)
{
    const unsigned int us[] = {9, 1, 4, 5, 10, 100, 486661, 0xfffffff1u};
    int lifted = 0;
    for (unsigned int u : us) {
        for (bool odd : {false, true}) {
            EcPoint p = curve.liftX(BigInt(u), odd);
            if (curve.isInfinity(p))
                continue;
            ++lifted;
            // Starts as the wrong answer, so a call that left parity untouched would be noticed.
            bool parity = !odd;
            EXPECT_EQ(curve.toMontgomery(p, &parity), BigInt(u));
            EXPECT_EQ(parity, odd);
            // The same after the point has left Z = 1.
            EcScratch s;
            EcPoint q = p;
            curve.doublePoint(q, s);
            // 3P - 2P is P again, so u and parity must match those of the lifted point.
            EcPoint back = curve.multiply(BigInt(3), p);
            curve.addPoint(back, curve.negate(q), s);
            EXPECT_EQ(curve.toMontgomery(back, &parity), BigInt(u));
            EXPECT_EQ(parity, odd);
        }
    }
    // Values that do not lift are skipped, so this keeps the test from passing without checks. A u
    // that lifts does so for both parities, hence at least four of the eight must lift.
    EXPECT_GE(lifted, 8);
}

TEST_F(Curve, Rfc7748KeyPairsAndSharedSecret)
{
    const std::string alice = "77076d0a7318a57d3c16c17251b26645df4c2f87ebc0992ab177fba51db92c2a";
    const std::string bob = "5dab087e624a8a4b79e17f8b83800ee66f3bb1292618b6fd1c2f8b27ff88e0eb";
    const std::string alicePublic = "8520f0098930a754748b7ddcb43ef75a0dbf3a0d26381af4eba4a98eaa9b4e6a";
    const std::string bobPublic = "de9edb7d7b7dc1b4d35b61c2ece435373f8343c85b78674dadfc7e146f882b4f";
    const std::string shared = "4a5d9d5ba4ce2de1728e3bf480350f25e07e21c947d19e3376f09b3c1e161742";
    EXPECT_EQ(littleEndianU(curve, curve.multiply(clampedScalar(alice), G)), alicePublic);
    EXPECT_EQ(littleEndianU(curve, curve.multiply(clampedScalar(bob), G)), bobPublic);
    // Both sides reach the same secret because a(bG) = b(aG). Only u travels between them, so each
    // lift may pick the root the other side did not have.
    EXPECT_EQ(x25519(curve, alice, bobPublic), shared);
    EXPECT_EQ(x25519(curve, bob, alicePublic), shared);
}

TEST_F(Curve, Rfc7748SingleVectors)
{
    EXPECT_EQ(x25519(curve, "a546e36bf0527c9d3b16154b82465edd62144c0ac1fc5a18506a2244ba449ac4",
                     "e6dcad28f1175b21a1e7bb964e9fa36807245db1ba4e327d319666a86bdd3fcc"),
              "c3da55379de9c6908e94ea4df28d084f32eccf03491c71f754b4075577a28552");
    // The second vector's u lies on the quadratic twist, which this curve's
    // arithmetic does not reach: it must not lift.
    EXPECT_TRUE(
        curve.liftX(uCoordinate("e5210f12786811d3f4b7959d0538ae2c31dbe7106fc03c3efc4cd549c715a493"), false).Z.isZero());
}

TEST_F(Curve, Rfc7748IteratedOnce)
{
    // One iteration: k = u = 9 gives the RFC's first iterated output.
    std::string nine = "0900000000000000000000000000000000000000000000000000000000000000";
    // Clamping turns the scalar 9 into 2^254 + 8: the low byte 0x09 drops to 0x08 and the top byte
    // becomes 0x40.
    EXPECT_EQ(x25519(curve, nine, nine), "422c8e7a6227d7bca1350b3e2bb7279f7897b87bb6854b783c60e80311ae3079");
}

TEST(Uncompressed, RoundTripAndRefusals)
{
    vector<unsigned char> enc = encodeUncompressed(BigInt(0x0102), BigInt(0x0304), 4);
    EXPECT_EQ(bytes(enc), (std::vector<unsigned char>{4, 0, 0, 1, 2, 0, 0, 3, 4}));
    BigInt x, y;
    EXPECT_TRUE(decodeUncompressed(enc, x, y));
    EXPECT_EQ(x, BigInt(0x0102));
    EXPECT_EQ(y, BigInt(0x0304));
    // In order: empty, a tag without coordinates, one byte that cannot be halved, a wrong tag, and
    // three bytes that cannot be halved.
    const std::vector<std::vector<unsigned char>> bad = {{}, {4}, {4, 1}, {5, 1, 2}, {4, 1, 2, 3}};
    for (const auto& b : bad) {
        vector<unsigned char> v(b.data(), b.data() + b.size());
        // Non-zero values beforehand make it visible that a refusal clears both outputs.
        x.set(7);
        y.set(7);
        EXPECT_FALSE(decodeUncompressed(v, x, y));
        EXPECT_TRUE(x.isZero() && y.isZero());
    }
}

#if !defined(_WIN32)
// Natively only: every death test starts another process, which costs a
// minute under the emulated 32-bit Wine.
TEST(UncompressedDeathTest, CoordinateTooLongStops)
{
    // 0x10000 needs three bytes and the width is two. The pattern accepts any line number, so
    // edits to the asserting source do not break it.
    EXPECT_DEATH(encodeUncompressed(BigInt(0x10000), BigInt(1), 2), "ASSERT in net/crypto:[0-9]+");
}
#endif

} // namespace
