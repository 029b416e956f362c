/*
 * Checks HMAC over SHA-1 and SHA-256, and the HKDF built on it, against RFC vectors and against
 * properties the algorithms must have. The HMAC tables run through hmacOf, which keys an Hmac
 * around a hash object supplied by the caller and returns the tag as hex. Other tests call the
 * classes directly to cover reuse after final, the different key constructors and keys on either
 * side of the 64-byte block. The HKDF tests convert their inputs with vec, because hkdf takes a
 * different vector type from the Bytes used elsewhere.
 */
#include "net/crypto/hkdf.h"
#include "net/crypto/hmac.h"
#include "net/crypto/sha256.h"
#include "tests/crypto/hex.h"
#include <gtest/gtest.h>

namespace {

// The SHA-1 test compares mac with the whole tag, so a shortened value works only in the SHA-256
// table, whose test cuts the computed tag to the length of mac.
struct MacVector {
    Bytes key;
    Bytes data;
    const char* mac; // may be a truncation
};

// The inner hash stays the caller's: the tests pass the address of a local object, which has to
// outlive the Hmac. digestLength() follows the inner hash, giving 40 hex digits for SHA-1 and 64
// for SHA-256, and the 32-byte buffer covers both.
std::string hmacOf(HashFunction* inner, const Bytes& key, const Bytes& data)
{
    Hmac h(inner, key.data(), (uint32_t)key.size());
    h.update(data.data(), (uint32_t)data.size());
    unsigned char out[32];
    h.final(out);
    return toHex(out, h.digestLength());
}

Bytes rep(unsigned char b, size_t n) { return Bytes(n, b); }

// RFC 2202 section 3.
const MacVector RFC2202[] = {
    {rep(0x0b, 20), text("Hi There"), "b617318655057264e28bc0b6fb378c8ef146be00"},
    {text("Jefe"), text("what do ya want for nothing?"), "effcdf6ae5eb2fa2d27416d5f184df9c259a7c79"},
    {rep(0xaa, 20), rep(0xdd, 50), "125d7342b9ac11cd91a39af48aa17b4f63f175d3"},
    {hex("0102030405060708090a0b0c0d0e0f10111213141516171819"), rep(0xcd, 50),
     "4c9007f4026250c6bc8414f9bf50c86c2d7235da"},
    {rep(0x0c, 20), text("Test With Truncation"), "4c1a03424b55e07fe7f27be1d58bb9324a9a5a04"},
    {rep(0xaa, 80), text("Test Using Larger Than Block-Size Key - Hash Key First"),
     "aa4ae5e15272d00e95705637ce8a3b55ed402112"},
    {rep(0xaa, 80), text("Test Using Larger Than Block-Size Key and Larger Than One Block-Size Data"),
     "e8e99d0f45237d786d6bbaa7965c7808bbff1a91"},
};

// RFC 4231 section 4 (test case 5 is compared on its first 128 bits).
const MacVector RFC4231[] = {
    {rep(0x0b, 20), text("Hi There"), "b0344c61d8db38535ca8afceaf0bf12b881dc200c9833da726e9376c2e32cff7"},
    {text("Jefe"), text("what do ya want for nothing?"),
     "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843"},
    {rep(0xaa, 20), rep(0xdd, 50), "773ea91e36800e46854db8ebd09181a72959098b3ef8c122d9635514ced565fe"},
    {hex("0102030405060708090a0b0c0d0e0f10111213141516171819"), rep(0xcd, 50),
     "82558a389a443c0ea4cc819899f2083a85f0faa3e578f8077a2e3ff46729665b"},
    {rep(0x0c, 20), text("Test With Truncation"), "a3b6167473100ee06e0c796c2955552b"},
    {rep(0xaa, 131), text("Test Using Larger Than Block-Size Key - Hash Key First"),
     "60e431591ee0b67f0d8a26aacbf5b77f8e0bc6213728c5140546040f0ee37f54"},
    {rep(0xaa, 131),
     text("This is a test using a larger than block-size key and a larger than block-size data. The key needs to be "
          "hashed before being used by the HMAC algorithm."),
     "9b09ffa71b942fcb27635fbcd5b0e944bfdc63644f0713938a7f51535c3a35e2"},
};

TEST(Hmac, Rfc2202Sha1)
{
    for (const MacVector& v : RFC2202) {
        Sha1 inner;
        EXPECT_EQ(hmacOf(&inner, v.key, v.data), v.mac) << v.mac;
    }
}

TEST(Hmac, Rfc4231Sha256)
{
    for (const MacVector& v : RFC4231) {
        Sha256 inner;
        // Cuts the computed tag to as many hex digits as the table holds. The truncation case has
        // 32 digits, so 16 of the 32 bytes are compared; for the other entries strlen is 64 and
        // nothing is cut.
        EXPECT_EQ(hmacOf(&inner, v.key, v.data).substr(0, strlen(v.mac)), v.mac) << v.mac;
    }
}

TEST(Hmac, KeysAroundTheBlockLength)
{
    // Keys up to the block length are used as they are, longer ones hashed;
    // values from an independent implementation.
    const struct {
        size_t length;
        const char* sha1;
        const char* sha256;
    } cases[] = {
        {63, "f8e94d5c0079568d7197f315d5966dcd42133895",
         "f06845b1debd1334c6a8b173e9e29b9a78e12c4d01b95981744551006bdba3c6"},
        {64, "63376473acfa791e71544843d3fd192387189686",
         "dda013c6ebbe5278b7ac54d860212657064659b76304262d9ee4ff90cfc20fe6"},
        {65, "0bbf090a2e59571b38fdf38a95826b7b3e77f639",
         "651e5abcffe6d40c33f6645795d12152131d1a7eb5e730b7503b0e9d4ffd36b7"},
    };
    for (const auto& c : cases) {
        // Key bytes run 3, 10, 17 and so on, wrapping modulo 256: index 36 gives 255 and index 37
        // gives 6. Neighbouring bytes differ, so a key that was cut or shifted would change the
        // tag.
        Bytes key(c.length);
        for (size_t k = 0; k < c.length; ++k)
            key[k] = (unsigned char)(k * 7 + 3);
        Sha1 sha1;
        Sha256 sha256;
        EXPECT_EQ(hmacOf(&sha1, key, text("block-sized keys")), c.sha1) << c.length;
        EXPECT_EQ(hmacOf(&sha256, key, text("block-sized keys")), c.sha256) << c.length;
    }
}

// HMAC replaces a key longer than the block by its hash. The 100-byte key exceeds 64, so it must
// act exactly like its own 20-byte SHA-1 digest, which is short enough to be used directly.
TEST(Hmac, LongKeyEqualsItsDigestAsKey)
{
    Bytes longKey = pattern(100);
    Sha1 sha;
    sha.update(longKey.data(), 100);
    Bytes hashed(20);
    sha.final(hashed.data());
    Sha1 a, b;
    Bytes m = pattern(77, 3);
    EXPECT_EQ(hmacOf(&a, longKey, m), hmacOf(&b, hashed, m));
}

TEST(Hmac, ReusesKeyAcrossMessagesAndStartsEmptyMessages)
{
    const MacVector& v = RFC2202[1];
    // HmacSha1 is given no inner hash, unlike Hmac. The key is set once here, and each final below
    // has to bring the object back to its keyed starting state, or the second round would already
    // fail.
    HmacSha1 h(v.key.data(), (uint32_t)v.key.size());
    unsigned char out[20];
    for (int round = 0; round < 3; ++round) {
        // Fed in two pieces, and once with an extra empty update.
        h.update(v.data.data(), 10);
        if (round == 1)
            h.update(v.data.data(), 0);
        // The message has 28 bytes, so the pieces are 10 and 18. The empty update in round 1 falls
        // between them and must not disturb the partly filled block.
        h.update(v.data.data() + 10, (uint32_t)v.data.size() - 10);
        h.final(out);
        EXPECT_EQ(toHex(out, 20), v.mac) << round;
    }
    // The empty message, with and without an empty update.
    Sha1 inner;
    std::string empty = hmacOf(&inner, v.key, Bytes());
    // No update has happened since the last final, so this must be the tag of the empty message.
    // It fails if the keyed state were prepared lazily by the first update alone.
    h.final(out);
    EXPECT_EQ(toHex(out, 20), empty);
    // With length 0 nothing is read from out; the pointer is merely a valid one to pass.
    h.update(out, 0);
    h.final(out);
    EXPECT_EQ(toHex(out, 20), empty);
    // The comparisons above show only that the ways of hashing nothing agree; this fixed value
    // also catches them all being wrong together.
    EXPECT_EQ(empty, "09d9e59d72239e62a8155c583d52743de9b7231a");
}

TEST(Hmac, KeyConstructors)
{
    Sha1 a, b, c;
    // The text key must count as four bytes without its terminating zero, since all three objects
    // have to give the same published tag as the raw array.
    Hmac fromText(&a, "Jefe");
    Hmac fromString(&b, string("Jefe"));
    const unsigned char raw[] = {'J', 'e', 'f', 'e'};
    Hmac fromBytes(&c, raw, 4);
    const Bytes m = text("what do ya want for nothing?");
    unsigned char x[20], y[20], z[20];
    // All three are fed before any is finished, so their computations overlap. Each therefore
    // needs its own inner hash; sharing one would mix the messages.
    for (Hmac* h : {&fromText, &fromString, &fromBytes})
        h->update(m.data(), (uint32_t)m.size());
    fromText.final(x);
    fromString.final(y);
    fromBytes.final(z);
    EXPECT_EQ(toHex(x, 20), RFC2202[1].mac);
    EXPECT_EQ(toHex(y, 20), RFC2202[1].mac);
    EXPECT_EQ(toHex(z, 20), RFC2202[1].mac);
}

// ikm, salt, info and okm are hex text, and length counts output bytes, so okm has twice as many
// digits: 42 bytes make 84. sha256 picks the hash, with false meaning SHA-1.
struct HkdfVector {
    bool sha256;
    const char* ikm;
    const char* salt;
    const char* info;
    uint32_t length;
    const char* okm;
};

// RFC 5869 appendix A, cases 1-3 (SHA-256) and 4-7 (SHA-1).
const HkdfVector RFC5869[] = {
    {true, "0b0b0b0b0b0b0b0b0b0b0b0b0b0b0b0b0b0b0b0b0b0b", "000102030405060708090a0b0c", "f0f1f2f3f4f5f6f7f8f9", 42,
     "3cb25f25faacd57a90434f64d0362f2a2d2d0a90cf1a5a4c5db02d56ecc4c5bf34007208d5b887185865"},
    {true,
     "000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f202122232425262728292a2b2c2d2e2f30313233343536373"
     "8"
     "393a3b3c3d3e3f404142434445464748494a4b4c4d4e4f",
     "606162636465666768696a6b6c6d6e6f707172737475767778797a7b7c7d7e7f808182838485868788898a8b8c8d8e8f90919293949596979"
     "8999a9b9c9d9e9fa0a1a2a3a4a5a6a7a8a9aaabacadaeaf",
     "b0b1b2b3b4b5b6b7b8b9babbbcbdbebfc0c1c2c3c4c5c6c7c8c9cacbcccdcecfd0d1d2d3d4d5d6d7d8d9dadbdcdddedfe0e1e2e3e4e5e6e7e"
     "8e9eaebecedeeeff0f1f2f3f4f5f6f7f8f9fafbfcfdfeff",
     82,
     "b11e398dc80327a1c8e7f78c596a49344f012eda2d4efad8a050cc4c19afa97c59045a99cac7827271cb41c65e590e09da3275600c2f09b83"
     "6"
     "7793a9aca3db71cc30c58179ec3e87c14c01d5c1f3434f1d87"},
    {true, "0b0b0b0b0b0b0b0b0b0b0b0b0b0b0b0b0b0b0b0b0b0b", "", "", 42,
     "8da4e775a563c18f715f802a063c5a31b8a11f5c5ee1879ec3454e5f3c738d2d9d201395faa4b61a96c8"},
    {false, "0b0b0b0b0b0b0b0b0b0b0b", "000102030405060708090a0b0c", "f0f1f2f3f4f5f6f7f8f9", 42,
     "085a01ea1b10f36933068b56efa5ad81a4f14b822f5b091568a9cdd4f155fda2c22e422478d305f3f896"},
    {false,
     "000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f202122232425262728292a2b2c2d2e2f30313233343536373"
     "8"
     "393a3b3c3d3e3f404142434445464748494a4b4c4d4e4f",
     "606162636465666768696a6b6c6d6e6f707172737475767778797a7b7c7d7e7f808182838485868788898a8b8c8d8e8f90919293949596979"
     "8999a9b9c9d9e9fa0a1a2a3a4a5a6a7a8a9aaabacadaeaf",
     "b0b1b2b3b4b5b6b7b8b9babbbcbdbebfc0c1c2c3c4c5c6c7c8c9cacbcccdcecfd0d1d2d3d4d5d6d7d8d9dadbdcdddedfe0e1e2e3e4e5e6e7e"
     "8e9eaebecedeeeff0f1f2f3f4f5f6f7f8f9fafbfcfdfeff",
     82,
     "0bd770a74d1160f7c9f12cd5912a06ebff6adcae899d92191fe4305673ba2ffe8fa3f1a4e5ad79f3f334b3b202b2173c486ea37ce3d397ed0"
     "3"
     "4c7f9dfeb15c5e927336d0441f4c4300e2cff0d0900b52d3b4"},
    {false, "0b0b0b0b0b0b0b0b0b0b0b0b0b0b0b0b0b0b0b0b0b0b", "", "", 42,
     "0ac1af7002b3d761d1e55298da9d0506b9ae52057220a306e07b6b87e8df21d0ea00033de03984d34918"},
    // Case 7: salt not provided, which is the same as an empty salt.
    {false, "0c0c0c0c0c0c0c0c0c0c0c0c0c0c0c0c0c0c0c0c0c0c", "", "", 42,
     "2c91117204d745f3500d636a62f64f0ab3bae548aa53d423b0d1f27ebba6f5e5673a081d70cce7acfc48"},
};

// Copies byte by byte from std::vector into the unqualified vector type that hkdf accepts, which
// is filled through add().
vector<unsigned char> vec(const Bytes& b)
{
    vector<unsigned char> v;
    for (unsigned char c : b)
        v.add(c);
    return v;
}

TEST(Hkdf, Rfc5869)
{
    for (const HkdfVector& v : RFC5869) {
        Sha1 sha1;
        Sha256 sha256;
        // Both branches are cast to the base reference because the conditional operator needs a
        // common type, and Sha256 and Sha1 are unrelated to each other. The chosen object is fresh
        // for each vector.
        HashFunction& hash = v.sha256 ? (HashFunction&)sha256 : (HashFunction&)sha1;
        vector<unsigned char> okm = hkdf(hash, vec(hex(v.salt)), vec(hex(v.info)), vec(hex(v.ikm)), v.length);
        ASSERT_EQ(okm.size(), v.length);
        EXPECT_EQ(toHex(okm.data(), okm.size()), v.okm);
    }
}

TEST(Hkdf, LengthsAreExactAndPrefixesAgree)
{
    // The record keys: SHA-1, empty salt and info, 16-byte input, 36 bytes.
    Sha1 sha;
    Bytes ikm = pattern(16);
    // HKDF joins 20-byte SHA-1 blocks and cuts the result to the requested length, so 60 bytes are
    // exactly three blocks and every shorter output must be a prefix of them. The lengths below
    // sit on and beside the block edges: 19, 20, 21, 40 and 59. The same sha object serves all
    // calls, so each call must leave it ready for the next.
    vector<unsigned char> full = hkdf(sha, vector<unsigned char>(), vector<unsigned char>(), vec(ikm), 60);
    for (uint32_t n : {1u, 19u, 20u, 21u, 36u, 40u, 59u}) {
        vector<unsigned char> part = hkdf(sha, vector<unsigned char>(), vector<unsigned char>(), vec(ikm), n);
        ASSERT_EQ(part.size(), n);
        EXPECT_EQ(toHex(part.data(), n), toHex(full.data(), n)) << n;
    }
    EXPECT_EQ(hkdf(sha, vector<unsigned char>(), vector<unsigned char>(), vec(ikm), 0).size(), 0u);
}

// HKDF numbers its blocks with a single byte starting at 1, which limits the output to 255 blocks.
// With SHA-1 that is 255 * 20 = 5100 bytes: 5100 must succeed in full and 5101 must be refused.
TEST(Hkdf, RefusesMoreThan255Blocks)
{
    Sha1 sha;
    EXPECT_EQ(hkdf(sha, vector<unsigned char>(), vector<unsigned char>(), vec(pattern(16)), 255 * 20).size(),
              255u * 20);
    // Refusal shows as an empty vector, the same result a requested length of 0 gives, so a caller
    // has to compare the size with what it asked for.
    EXPECT_TRUE(hkdf(sha, vector<unsigned char>(), vector<unsigned char>(), vec(pattern(16)), 255 * 20 + 1).empty());
}

} // namespace
