/*
 * Checks the SHA-1, SHA-256, MD4 and MD5 classes against published digests and against themselves.
 * Most tests go through hashOnce, which creates a hash object with make, feeds it a whole message
 * in one update and returns the digest as lower-case hex, so expected values can be plain strings.
 * The tables supply known answers; the chunking and reuse tests instead take hashOnce on a fresh
 * object as their reference. The last test runs SHA-1 under both settings of a switch that lives
 * outside the hash objects, so it has to set the switch before hashing and leave it on at the end.
 */
#include "net/crypto/md4.h"
#include "net/crypto/md5.h"
#include "net/crypto/sha1.h"
#include "net/crypto/sha1_instructions.h"
#include "net/crypto/sha256.h"
#include "tests/crypto/hex.h"
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

// The enumerators are unscoped, so a failure message prints them as numbers: 0 for SHA1, 1 for
// SHA256, 2 for MD4, 3 for MD5.
enum Algorithm { SHA1, SHA256, MD4, MD5 };

// The caller owns the new object, and it is deleted through the base pointer, so HashFunction
// needs a virtual destructor. MD4 is reached through the default branch; an enumerator added
// without its own case would silently be tested as MD4.
std::unique_ptr<HashFunction> make(Algorithm a)
{
    switch (a) {
    case SHA1: return std::unique_ptr<HashFunction>(new Sha1);
    case SHA256: return std::unique_ptr<HashFunction>(new Sha256);
    case MD5: return std::unique_ptr<HashFunction>(new Md5);
    default: return std::unique_ptr<HashFunction>(new Md4);
    }
}

std::string hashOnce(Algorithm a, const Bytes& m)
{
    auto h = make(a);
    h->update(m.data(), (uint32_t)m.size());
    // 32 bytes hold the longest digest here, SHA-256. For the shorter ones the tail stays
    // uninitialised, which is harmless because toHex reads just digestLength() bytes.
    unsigned char out[32];
    h->final(out);
    return toHex(out, h->digestLength());
}

// The hashed message is message written repeat times, so {"1234567890", 8} stands for 80 bytes and
// {"a", 1000000} for a million. The digest is lower-case hex, as toHex produces it; upper case
// would never compare equal.
struct Vector {
    Algorithm algorithm;
    std::string message;
    size_t repeat;
    const char* digest;
};

// 56 bytes, or 448 bits: one 0x80 byte and the 8-byte length no longer fit in the 64-byte block,
// so padding spills into a second one. FIPS_896 has 112 bytes, and 112 + 9 = 121 still ends within
// two blocks.
const char* const FIPS_448 = "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq";
const char* const FIPS_896 =
    "abcdefghbcdefghicdefghijdefghijkefghijklfghijklmghijklmnhijklmnoijklmnopjklmnopqklmnopqrlmnopqrsmnopqrstnopqrstu";

// FIPS 180-4 examples and the test suites of RFC 1320 and RFC 1321.
const Vector PUBLISHED[] = {
    {SHA1, "", 1, "da39a3ee5e6b4b0d3255bfef95601890afd80709"},
    {SHA1, "abc", 1, "a9993e364706816aba3e25717850c26c9cd0d89d"},
    {SHA1, FIPS_448, 1, "84983e441c3bd26ebaae4aa1f95129e5e54670f1"},
    {SHA1, FIPS_896, 1, "a49b2446a02c645bf419f995b67091253a04a259"},
    {SHA1, "a", 1000000, "34aa973cd4c4daa4f61eeb2bdbad27316534016f"},
    {SHA256, "", 1, "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
    {SHA256, "abc", 1, "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
    {SHA256, FIPS_448, 1, "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
    {SHA256, FIPS_896, 1, "cf5b16a778af8380036ce59e7b0492370b249b11e8f07a51afac45037afee9d1"},
    {SHA256, "a", 1000000, "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
    {MD4, "", 1, "31d6cfe0d16ae931b73c59d7e0c089c0"},
    {MD4, "a", 1, "bde52cb31de33e46245e05fbdbd6fb24"},
    {MD4, "abc", 1, "a448017aaf21d8525fc10ae87aa6729d"},
    {MD4, "message digest", 1, "d9130a8164549fe818874806e1c7014b"},
    {MD4, "abcdefghijklmnopqrstuvwxyz", 1, "d79e1c308aa5bbcdeea8ed63df412da9"},
    {MD4, "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", 1, "043f8582f241db351ce627e153e7f0e4"},
    {MD4, "1234567890", 8, "e33b4ddc9c38f2199c3e7b164fcc0536"},
    {MD5, "", 1, "d41d8cd98f00b204e9800998ecf8427e"},
    {MD5, "a", 1, "0cc175b9c0f1b6a831c399e269772661"},
    {MD5, "abc", 1, "900150983cd24fb0d6963f7d28e17f72"},
    {MD5, "message digest", 1, "f96b697d7cb7938d525a2f31aaf161d0"},
    {MD5, "abcdefghijklmnopqrstuvwxyz", 1, "c3fcd3d76192e4007dfb496cca67e13b"},
    {MD5, "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", 1, "d174ab98d277d9f5a5611c2c9f419d9f"},
    {MD5, "1234567890", 8, "57edf4a22be3c955ac49da2e2107b67a"},
};

// Joins the repeats into one buffer, so even the million-byte message reaches the hash in a single
// update. An empty message stays empty whatever the repeat count.
Bytes expand(const Vector& v)
{
    Bytes m;
    for (size_t k = 0; k < v.repeat; ++k)
        m.insert(m.end(), v.message.begin(), v.message.end());
    return m;
}

TEST(Hash, PublishedVectors)
{
    for (const Vector& v : PUBLISHED)
        EXPECT_EQ(hashOnce(v.algorithm, expand(v)), v.digest)
            << v.algorithm << " \"" << v.message << "\" x" << v.repeat;
}

// Messages of n 'a' bytes around the padding boundaries: 55 bytes still fit the
// length into the same block, 56..63 need a second one.
struct Boundary {
    size_t n;
    const char* sha1;
    const char* sha256;
};

// The same edge recurs one block later: 119 + 1 + 8 = 128 exactly fills two blocks, while 120
// needs a third. With 64 and 128 the data ends on a block edge, so the last block holds nothing
// but padding.
const Boundary BOUNDARIES[] = {
    {55, "c1c8bbdc22796e28c0e15163d20899b65621d65a",
     "9f4390f8d30c2dd92ec9f095b65e2b9ae9b0a925a5258e241c9f1e910f734318"},
    {56, "c2db330f6083854c99d4b5bfb6e8f29f201be699",
     "b35439a4ac6f0948b6d6f9e3c6af0f5f590ce20f1bde7090ef7970686ec6738a"},
    {57, "f08f24908d682555111be7ff6f004e78283d989a",
     "f13b2d724659eb3bf47f2dd6af1accc87b81f09f59f2b75e5c0bed6589dfe8c6"},
    {63, "03f09f5b158a7a8cdad920bddc29b81c18a551f5",
     "7d3e74a05d7db15bce4ad9ec0658ea98e3f06eeecf16b4c6fff2da457ddc2f34"},
    {64, "0098ba824b5c16427bd7a1122a5a442a25ec644d",
     "ffe054fe7ae0cb6dc65c3af9b61d5209f439851db43d0ba5997337df154668eb"},
    {65, "11655326c708d70319be2610e8a57d9a5b959d3b",
     "635361c48bb9eab14198e76ea8ab7f1a41685d6ad62aa9146d301d4f17eb0ae0"},
    {119, "ee971065aaa017e0632a8ca6c77bb3bf8b1dfc56",
     "31eba51c313a5c08226adf18d4a359cfdfd8d2e816b13f4af952f7ea6584dcfb"},
    {120, "f34c1488385346a55709ba056ddd08280dd4c6d6",
     "2f3d335432c70b580af0e8e1b3674a7c020d683aa5f73aaaedfdc55af904c21c"},
    {128, "ad5b3fdbcb526778c2839d2f151ea753995e26a0",
     "6836cf13bac400e9105071cd6af47084dfacad4e5e302c94bfed24e013afb73e"},
};

TEST(Hash, PaddingBoundaries)
{
    for (const Boundary& b : BOUNDARIES) {
        Bytes m(b.n, 'a');
        EXPECT_EQ(hashOnce(SHA1, m), b.sha1) << b.n;
        EXPECT_EQ(hashOnce(SHA256, m), b.sha256) << b.n;
    }
}

TEST(Hash, OddChunksEqualOneShot)
{
    // Sizes below 64 make blocks build up over several calls, 64 passes whole blocks, and 65, 100
    // and 127 complete a block and leave a remainder in one call.
    const size_t chunks[] = {1, 3, 7, 13, 63, 64, 65, 100, 127};
    for (Algorithm a : {SHA1, SHA256, MD4, MD5}) {
        for (size_t n : {0, 1, 55, 56, 64, 200, 1000}) {
            Bytes m = pattern(n, (unsigned)n);
            std::string expected = hashOnce(a, m);
            for (size_t c : chunks) {
                auto h = make(a);
                // The last piece is cut to what remains: n = 200 with c = 127 gives 127 and then
                // 73 bytes. For n = 0 the loop does not run, so final without any update is
                // compared with hashOnce's update of zero bytes.
                for (size_t at = 0; at < n; at += c)
                    h->update(m.data() + at, (uint32_t)std::min(c, n - at));
                unsigned char out[32];
                h->final(out);
                EXPECT_EQ(toHex(out, h->digestLength()), expected) << a << " n=" << n << " chunk=" << c;
            }
        }
    }
}

TEST(Hash, ObjectStartsOverAfterFinal)
{
    // Two messages on one object, the first empty (final on a fresh object),
    // give what two fresh objects give.
    for (Algorithm a : {SHA1, SHA256, MD4, MD5}) {
        auto h = make(a);
        unsigned char out[32];
        h->final(out);
        EXPECT_EQ(toHex(out, h->digestLength()), hashOnce(a, Bytes())) << a;
        // 150 bytes are two full blocks and 22 bytes over. Unless final resets the buffered bytes,
        // the length count and the chaining state, the "abc" message that follows would get a
        // wrong digest.
        Bytes m = pattern(150);
        h->update(m.data(), 150);
        h->final(out);
        EXPECT_EQ(toHex(out, h->digestLength()), hashOnce(a, m)) << a;
        h->update(text("abc").data(), 3);
        h->final(out);
        EXPECT_EQ(toHex(out, h->digestLength()), hashOnce(a, text("abc"))) << a;
    }
}

TEST(Hash, Interface)
{
    Sha1 s1;
    Sha256 s256;
    Md4 m4;
    EXPECT_EQ(s1.digestLength(), 20u);
    EXPECT_EQ(s256.digestLength(), 32u);
    EXPECT_EQ(m4.digestLength(), 16u);
    // The casts give the list a single element type; pointers to three different classes would not
    // deduce one.
    for (HashFunction* h : {(HashFunction*)&s1, (HashFunction*)&s256, (HashFunction*)&m4}) {
        EXPECT_EQ(h->blockLength(), 64u);
        EXPECT_EQ(h->lengthFieldSize(), 8u);
    }
}

TEST(Hash, StringAndVectorOverloads)
{
    Sha1 h;
    h.update(string("ab"));
    // This vector is not std::vector: it grows through add(). The text "ab" and the vector holding
    // 'c' are fed one after the other, so the result must be the published digest of "abc".
    vector<unsigned char> c;
    c.add('c');
    h.update(c);
    // digest() returns the 20 raw bytes rather than hex, hence the length check before toHex reads
    // that many.
    string d = h.digest();
    ASSERT_EQ(d.length(), 20u);
    EXPECT_EQ(toHex((const unsigned char*)d.data(), 20), "a9993e364706816aba3e25717850c26c9cd0d89d");
}

TEST(Hash, Md4OneShotOfTextref)
{
    string d = md4(textref("message digest"));
    ASSERT_EQ(d.length(), 16u);
    EXPECT_EQ(toHex((const unsigned char*)d.data(), 16), "d9130a8164549fe818874806e1c7014b");
    // The explicit length keeps the zero byte in the middle. Code that measured the text up to its
    // first zero would hash one byte instead of three and differ from the Md4 object below, which
    // is given the length directly.
    string bytes("a\0b", 3);
    string e = md4(textref(bytes));
    Md4 m;
    m.update("a\0b", 3);
    unsigned char out[16];
    m.final(out);
    EXPECT_EQ(toHex((const unsigned char*)e.data(), 16), toHex(out, 16));
}

} // namespace

// Where the processor has SHA instructions, SHA-1 takes them: both roads
// give the published digests and agree on every length around and across
// block boundaries and on a record-sized run of blocks in one call.
TEST(Hash, Sha1InstructionsAndPortableRoundsAgree)
{
    // Skipping returns from the test at once, before the switch has been touched.
    if (!sha1InstructionsUsable())
        GTEST_SKIP() << "this processor has no SHA instructions; the portable rounds are the only road";
    for (bool instructions : {false, true}) {
        allowSha1Instructions(instructions);
        for (const Vector& v : PUBLISHED) {
            if (v.algorithm == SHA1) {
                EXPECT_EQ(hashOnce(SHA1, expand(v)), v.digest) << instructions << " \"" << v.message << "\"";
            }
        }
    }
    // Lengths 0 to 200 cross the block edges at 64, 128 and 192 with every possible remainder; the
    // longer ones give many blocks to one update call.
    std::vector<size_t> lengths;
    for (size_t n = 0; n <= 200; ++n)
        lengths.push_back(n);
    for (size_t n : {1000, 4096, 32191, 32768, 65535})
        lengths.push_back(n);
    for (size_t n : lengths) {
        Bytes m = pattern(n, static_cast<unsigned>(n * 7 + 1));
        // hashOnce builds a new Sha1 each time, so both settings are in place before the object
        // exists and hold through its final.
        allowSha1Instructions(false);
        const std::string portable = hashOnce(SHA1, m);
        allowSha1Instructions(true);
        EXPECT_EQ(hashOnce(SHA1, m), portable) << n;
    }
    // Later tests in the same process would otherwise depend on how this one ended. EXPECT
    // failures do not leave the function, so this line is reached after a mismatch too.
    allowSha1Instructions(true);
}
