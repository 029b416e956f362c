// The client's login state on its own: message layout, refusal of bad
// replies, proof checks, the password point and the generator failure.
#include "net/crypto/ec.h"
#include "net/crypto/sha256.h"
#include "net/base_point_table.h"
#include "net/hash_to_point.h"
#include "net/secure_login.h"
#include "tests/crypto/hex.h"
#include "tests/support/foundation_bytes.h"

#include <gtest/gtest.h>
#include <cstring>

namespace {

// Clears the top bit of the first byte. Scalars are read with the most significant byte first, so
// the result stays below 2^255.
Bytes randomOf(unsigned char seed)
{
    Bytes r = pattern(32, seed);
    r[0] &= 0x7F;
    return r;
}

TEST(SecureLogin, FirstMessageCarriesTheFullNameAndThePublicValue)
{
    Bytes one(32, 0);
    one[31] = 1; // scalar 1: the public value is G itself
    SecureLogin login("admin+ct", "secret", one.data());
    Bytes first = toBytes(login.firstMessage());
    Bytes expected = text("admin+ct");
    expected.push_back(0);
    // The public value is 33 bytes: u = 9 as 32 bytes with the most significant first, then a
    // parity byte of 0. With the eight characters of the name and its closing zero the message has
    // 42 bytes, and the part after the plus is sent too.
    Bytes g(31, 0);
    g.push_back(9);
    g.push_back(0);
    expected.insert(expected.end(), g.begin(), g.end());
    EXPECT_EQ(toHex(first), toHex(expected));
}

TEST(SecureLogin, PublicValueIsScalarTimesBase)
{
    EcCurve curve;
    for (unsigned char seed = 1; seed < 4; ++seed) {
        Bytes r = pattern(32, seed);
        SecureLogin login("u", "p", r.data());
        // The expected point comes from the curve's plain multiplication, with the random bytes
        // read as one big-endian number and the base lifted from u = 9 with even parity.
        vector<unsigned char> expected =
            curve.encode(curve.multiply(BigInt::fromBytes(r.data(), 32), curve.liftX(BigInt(9), false)));
        EXPECT_EQ(toHex(toBytes(login.clientPublicValue())), toHex(toBytes(expected)));
    }
}

TEST(SecureLogin, RepliesOfOtherLengthsAreRefused)
{
    Bytes r = randomOf(5);
    SecureLogin login("u", "p", r.data());
    // Just two lengths are valid: 33 for a public value alone and 49 for one followed by a 16-byte
    // salt. The list takes the neighbours of both, the extremes 0 and 1, and 66, which is two
    // public values.
    for (size_t n : {0, 1, 32, 34, 48, 50, 66}) {
        Bytes reply = pattern(n, 3);
        EXPECT_TRUE(login.answer(reply.data(), static_cast<uint32_t>(n)).empty()) << n;
        vector<unsigned char> out;
        // The leftover byte shows that a refusal empties the output, so a caller can't send stale
        // content as an answer.
        out.push_back(1);
        EXPECT_EQ(login.answer(reply.data(), static_cast<uint32_t>(n), out), SecureLogin::WRONG_LENGTH) << n;
        EXPECT_TRUE(out.empty());
    }
    EXPECT_EQ(SecureLogin::reason(SecureLogin::ANSWERED), nullptr);
    // A null reason is kept for success; every refusal must have a text to report.
    for (SecureLogin::AnswerResult refusal :
         {SecureLogin::UNUSABLE, SecureLogin::WRONG_LENGTH, SecureLogin::BAD_VALUE, SecureLogin::WEAK_SECRET})
        EXPECT_NE(SecureLogin::reason(refusal), nullptr) << refusal;
    EXPECT_TRUE(login.masterSecret().empty());
    // Without an accepted reply there is no secret and so no proof to compare with, and even input
    // of a plausible size must fail.
    EXPECT_FALSE(login.verify(Bytes(32).data(), 32));
}

// Public values that must not be accepted, each as a 33-byte encoding.
std::vector<Bytes> badPublicValues()
{
    EcCurve curve;
    std::vector<Bytes> out;
    out.push_back(Bytes(33, 0)); // u = 0
    // A u whose curve equation has no root.
    for (unsigned int u = 2;; ++u)
        if (curve.isInfinity(curve.liftX(BigInt(u), false))) {
            // liftX reports a missing root as the point at infinity, so this u belongs to no point
            // on the curve. The search ends at the first such value.
            Bytes b = toBytes(BigInt(u).toBytes(32));
            b.push_back(0);
            out.push_back(b);
            break;
        }
    // Points of order 4 and 8: the torsion part of points outside the subgroup.
    BigInt order =
        BigInt::fromBytes(hex("1000000000000000000000000000000014def9dea2f79cd65812631a5cf5d3ed").data(), 32);
    int found = 0;
    for (unsigned int u = 2; found < 3; ++u) {
        EcPoint p = curve.liftX(BigInt(u), false);
        if (curve.isInfinity(p))
            continue;
        // Multiplying by the prime order L removes the part of p inside the subgroup and leaves
        // its torsion part. L is 5 modulo 8, so a torsion point keeps its order: for p = G + T the
        // result is 5T.
        EcPoint t = curve.multiply(order, p);
        // If doubling gives infinity, t has order 1 or 2 and is passed over. What remains has
        // order 4 or 8, and those are the points that would confine a shared secret to a few
        // values.
        if (curve.isInfinity(curve.multiply(BigInt(2), t)))
            continue;
        out.push_back(toBytes(curve.encode(t)));
        ++found;
    }
    // G with u + p in place of u.
    BigInt up(curve.getModulus());
    // p is 2^255 - 19, so p + 9 still fits in 32 bytes and reduces to 9. A decoder that reduced it
    // silently would take it for G; the login has to insist on u below p.
    addSmall(up, 9);
    Bytes big = toBytes(up.toBytes(32));
    big.push_back(0);
    out.push_back(big);
    return out;
}

TEST(SecureLogin, InvalidServerValuesGiveNoAnswerInEitherVariant)
{
    Bytes r = randomOf(6);
    Bytes salt = pattern(16, 9);
    for (const Bytes& value : badPublicValues()) {
        // Each value gets its own login, so what one refusal leaves behind can't decide the next
        // case.
        SecureLogin login("u", "p", r.data());
        vector<unsigned char> out;
        EXPECT_EQ(login.answer(value.data(), 33, out), SecureLogin::BAD_VALUE) << toHex(value);
        EXPECT_TRUE(out.empty());
        Bytes ec = value;
        ec.insert(ec.end(), salt.begin(), salt.end());
        // The same login is asked again, now with a salt appended. The result must again be
        // BAD_VALUE: the point is checked in both variants, and the first refusal has not made the
        // login unusable.
        EXPECT_EQ(login.answer(ec.data(), 49, out), SecureLogin::BAD_VALUE) << toHex(value);
        EXPECT_TRUE(out.empty());
        EXPECT_TRUE(login.masterSecret().empty());
        // A reply of the longer form that was refused must not switch the mode.
        EXPECT_FALSE(login.isEcMode());
    }
}

TEST(SecureLogin, VerifyBeforeAnswerIsFalse)
{
    Bytes r = randomOf(7);
    SecureLogin login("u", "p", r.data());
    Bytes empty;
    // Before an answer there is no expected proof. A plain comparison with an empty one would
    // accept empty input, so verify must also refuse length 0.
    EXPECT_FALSE(login.verify(empty.data(), 0));
    Bytes s = text("S=");
    EXPECT_FALSE(login.verify(s.data(), 2));
}

TEST(SecureLogin, BaseUserNameStopsAtTheFirstPlus)
{
    struct Case {
        const char* name;
        const char* base;
    } cases[] = {{"admin", "admin"}, {"admin+ct", "admin"}, {"a+b+c", "a"}, {"+x", ""}, {"", ""}};
    // The name is cut before the first plus, even when that is its first character: "a+b+c" gives
    // "a" and "+x" gives an empty name.
    for (const Case& c : cases)
        EXPECT_STREQ(baseUserName(c.name).c_str(), c.base) << c.name;
}

TEST(SecureLogin, PasswordDigestUsesBaseNameAndSalt)
{
    Bytes salt = pattern(16, 4);
    // The digest is SHA-256(salt, SHA-256("name:password")). The inner hash goes into the outer
    // one as its raw 32 bytes, not as hex text.
    Sha256 inner;
    inner.update("admin:secret", 12);
    string h = inner.digest();
    Sha256 outer;
    outer.update(salt.data(), 16);
    outer.update(h);
    std::string expected = hexOf(outer.digest());
    EXPECT_EQ(hexOf(passwordDigest("admin", "secret", salt.data())), expected);
    // The suffix after the plus must not count, or one account would need a different stored
    // digest for each suffix. A longer name without a plus is another user.
    EXPECT_EQ(hexOf(passwordDigest("admin+t80w", "secret", salt.data())), expected);
    EXPECT_NE(hexOf(passwordDigest("admins", "secret", salt.data())), expected);
}

TEST(HashToPoint, GivesValidEvenPointsDeterministically)
{
    EcCurve curve;
    const char* inputs[] = {"", "a", "password point", "0123456789abcdef0123456789abcdef"};
    for (const char* in : inputs) {
        Bytes data = text(in);
        EcPoint p = hashToPoint(curve, data.data(), static_cast<uint32_t>(data.size()));
        EXPECT_TRUE(curve.isValid(p)) << in;
        // Starts as true so that the check below passes only if toMontgomery really writes the
        // parity.
        bool odd = true;
        BigInt u = curve.toMontgomery(p, &odd);
        EXPECT_FALSE(odd) << in;
        // The first try is SHA-256(SHA-256(data)) unless it failed to lift.
        EcPoint q = hashToPoint(curve, data.data(), static_cast<uint32_t>(data.size()));
        EXPECT_EQ(toHex(toBytes(curve.encode(p))), toHex(toBytes(curve.encode(q))));
        Sha256 sha;
        sha.update(data.data(), static_cast<uint32_t>(data.size()));
        string n = sha.digest();
        // The counter starts as SHA-256 of the input. Each try hashes the counter's bytes and
        // lifts the result as u; a failure adds one to the counter. The same hash object serves
        // every try, which relies on digest() leaving it ready for new input.
        BigInt nInt = BigInt::fromBytes(reinterpret_cast<const unsigned char*>(n.data()), 32);
        // Walk the tries independently and find the first that lifts validly.
        for (int tries = 0; tries < 64; ++tries) {
            vector<unsigned char> nb = nInt.toBytes();
            sha.update(nb);
            string h = sha.digest();
            EcPoint c = curve.liftX(BigInt::fromBytes(reinterpret_cast<const unsigned char*>(h.data()), 32), false);
            if (curve.isValid(c)) {
                BigInt hu = BigInt::fromBytes(reinterpret_cast<const unsigned char*>(h.data()), 32);
                // A 256-bit hash can be larger than p, while the point's own u is reduced. Without
                // this step the comparison would fail for such hashes although the point is right.
                divmod(hu, curve.getModulus(), nullptr, &hu);
                EXPECT_TRUE(hu == u) << in;
                break;
            }
            addSmall(nInt, 1);
        }
    }
}

TEST(BasePointTable, AgreesWithTheCurvesMultiplication)
{
    const BasePointTable& table = BasePointTable::get();
    EcCurve curve;
    EcPoint g = curve.liftX(BigInt(9), false);
    // The scalars cover small values, the steps at 16 and 256, all bits set, just the outer bits
    // set, and one longer than 256 bits. L - 1 gives -G, which has the same u as G, so there the
    // parity byte matters.
    const char* scalars[] = {
        "01",
        "02",
        "0f",
        "10",
        "11",
        "ff",
        "0100",
        "1000000000000000000000000000000014def9dea2f79cd65812631a5cf5d3ec", // L - 1
        "ffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff",
        "8000000000000000000000000000000000000000000000000000000000000001",
        "0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef01", // beyond 256 bits
    };
    for (const char* text : scalars) {
        Bytes kb = hex(text);
        BigInt k = BigInt::fromBytes(kb.data(), static_cast<uint32_t>(kb.size()));
        EXPECT_EQ(toHex(toBytes(table.curve().encode(table.multiply(k)))),
                  toHex(toBytes(curve.encode(curve.multiply(k, g)))))
            << text;
    }
    Bytes order = hex("1000000000000000000000000000000014def9dea2f79cd65812631a5cf5d3ed");
    // L and 0 both lead to the point at infinity, which is asked for directly instead of through
    // an encoding.
    EXPECT_TRUE(table.curve().isInfinity(table.multiply(BigInt::fromBytes(order.data(), 32))));
    EXPECT_TRUE(table.curve().isInfinity(table.multiply(BigInt())));
}

// The first products take the curve's own multiplication and the table is
// built for the next: every product agrees with the curve's, on both sides
// of the build, and a scalar beyond the table's bits builds nothing.
TEST(BasePointTable, ProductsBeforeAndAfterTheTablesBuildAgree)
{
    // With 3 given, three products within 256 bits go by without a table and the fourth builds it.
    // The longer scalar comes first and isn't counted; if it were, the table would already stand
    // after the scalar 8000...01.
    BasePointTable table(3);
    EcCurve curve;
    EcPoint g = curve.liftX(BigInt(9), false);
    struct Product {
        const char* scalar;
        bool builtAfter;
    };
    const Product products[] = {
        {"0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef01", false}, // beyond 256 bits
        {"1000000000000000000000000000000014def9dea2f79cd65812631a5cf5d3ec", false},   // L - 1
        {"ff", false},
        {"8000000000000000000000000000000000000000000000000000000000000001", false},
        {"ffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff", true},
        {"1000000000000000000000000000000014def9dea2f79cd65812631a5cf5d3ec", true},
        {"0f", true},
    };
    for (const Product& p : products) {
        Bytes kb = hex(p.scalar);
        BigInt k = BigInt::fromBytes(kb.data(), static_cast<uint32_t>(kb.size()));
        EXPECT_EQ(toHex(toBytes(table.curve().encode(table.multiply(k)))),
                  toHex(toBytes(curve.encode(curve.multiply(k, g)))))
            << p.scalar;
        // Read after the product, so the entry that triggers the build already expects true.
        EXPECT_EQ(p.builtAfter, table.tableBuilt()) << p.scalar;
    }
}

// Reports failure and leaves the buffer untouched, so a caller that ignored the result would use
// uninitialised bytes.
bool failingRandom(void*, uint32_t) { return false; }

// Reports success but yields the scalar 0, whose product is the point at infinity. It shows that
// the bytes themselves are checked, not just the result of the call.
bool zeroRandom(void* out, uint32_t n)
{
    memset(out, 0, n);
    return true;
}

TEST(SecureLogin, GeneratorFailureGivesNoLogin)
{
    EXPECT_EQ(createSecureLogin("u", "p", failingRandom), nullptr);
    EXPECT_EQ(createSecureLogin("u", "p", zeroRandom), nullptr);
    // Built directly over such bytes, the login refuses to answer and says why.
    Bytes zeros(LOGIN_RANDOM_LENGTH, 0);
    SecureLogin unusable("u", "p", zeros.data());
    ASSERT_FALSE(unusable.isUsable());
    // The reply has a valid length, so the refusal can come only from the unusable scalar and not
    // from WRONG_LENGTH.
    Bytes reply = pattern(LOGIN_CHAP_REPLY_LENGTH, 3);
    vector<unsigned char> out;
    EXPECT_EQ(unusable.answer(reply.data(), LOGIN_CHAP_REPLY_LENGTH, out), SecureLogin::UNUSABLE);
    SecureLogin* login = createSecureLogin("u", "p");
    ASSERT_NE(login, nullptr);
    EXPECT_EQ(login->clientPublicValue().size(), 33u);
    SecureLogin* other = createSecureLogin("u", "p");
    ASSERT_NE(other, nullptr);
    // Two logins from the default source must differ, since a repeated scalar would repeat the
    // public value.
    EXPECT_NE(toHex(toBytes(login->clientPublicValue())), toHex(toBytes(other->clientPublicValue())));
    delete login;
    delete other;
}

} // namespace
