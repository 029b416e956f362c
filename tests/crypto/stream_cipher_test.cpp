/*
 * Checks plain RC4 and a feedback variant that adds a ten-byte tag, first against fixed vectors
 * and then for behaviour the vectors do not show, such as rekeying, tampered records and saved
 * state. Both ciphers keep a running state: a key goes in first, and later calls continue from
 * where the last one stopped, so both ends must handle records in the same order. keyed builds the
 * feedback state that its tests start from, and stateOf turns such a state into bytes that can be
 * compared.
 */
#include "net/crypto/feedback_rc4.h"
#include "net/crypto/rc4.h"
#include "tests/crypto/hex.h"
#include <gtest/gtest.h>

namespace {

// RFC 6229, key 0x0102030405: 16 key-stream bytes at each offset.
const struct {
    uint32_t offset;
    const char* stream;
} RFC6229[] = {
    {0, "b2396305f03dc027ccc3524a0a1118a8"},    {16, "6982944f18fc82d589c403a47a0d0919"},
    {240, "28cb1132c96ce286421dcaadb8b69eae"},  {256, "1cfcf62b03eddb641d77dfcf7f8d8c93"},
    {496, "42b7d0cdd918a8a33dd51781c81f4041"},  {512, "6459844432a7da923cfb3eb4980661f6"},
    {752, "ec10327bde2beefd18f9277680457e22"},  {768, "eb62638d4f0ba1fe9fca20e05bf8ff2b"},
    {1008, "45129048e6a0ed0b56b490338f078da5"}, {1024, "30abbcc7c20b01609f23ee2d5f6bb7df"},
    {1520, "3294f744d8f9790507e70f62e5bbceea"}, {1536, "d8729db41882259bee4f825325f5a130"},
    {2032, "1eb14a0c13b3bf47fa2a0ba93ad45b8b"}, {2048, "cc582f8ba9f265e2b1be9112e975d2d7"},
    {3056, "f2e30f9bd102ecbf75aaade9bc35c43c"}, {3072, "ec0e11c479dc329dc8da7968fe965681"},
};

TEST(Rc4, Rfc6229KeyStreamByDiscard)
{
    const Bytes key = hex("0102030405");
    for (const auto& v : RFC6229) {
        // Each row needs a freshly keyed object, because the offset counts from the start of the
        // key stream.
        Rc4 rc4;
        rc4.setKey(key.data(), 5);
        rc4.discard(v.offset);
        // RC4 combines data and key stream by XOR, so encrypting zeros gives the key stream
        // itself.
        Bytes zero(16, 0), out(16);
        rc4.crypt(zero.data(), out.data(), 16);
        EXPECT_EQ(toHex(out), v.stream) << v.offset;
    }
}

TEST(Rc4, Rfc6229KeyStreamInOddPieces)
{
    const Bytes key = hex("0102030405");
    Rc4 rc4;
    rc4.setKey(key.data(), 5);
    // 3088 is the last offset, 3072, plus its 16 bytes. The buffer starts as zeros, so after the
    // in-place calls it holds the bare key stream.
    Bytes stream(3088, 0);
    // The piece lengths run 1, 4, 13, 40, 24, 73 and so on, so calls start at offsets 0, 1, 5, 18,
    // 58. The final + 1 keeps a piece from being zero, which would stop the loop from advancing.
    for (size_t at = 0, piece = 1; at < stream.size(); at += piece, piece = piece * 3 % 97 + 1) {
        size_t n = std::min(piece, stream.size() - at);
        rc4.crypt(stream.data() + at, stream.data() + at, (uint32_t)n); // in place
    }
    for (const auto& v : RFC6229)
        EXPECT_EQ(toHex(stream.data() + v.offset, 16), v.stream) << v.offset;
}

TEST(Rc4, ClassicVectorsAndRekeying)
{
    const struct {
        const char* key;
        const char* plain;
        const char* cipher;
    } cases[] = {
        {"Key", "Plaintext", "bbf316e8d940af0ad3"},
        {"Wiki", "pedia", "1021bf0420"},
        {"Secret", "Attack at dawn", "4543cb48deea40ac797757fb1333"},
    };
    Rc4 rc4; // one object, keyed again for every case
    for (const auto& c : cases) {
        Bytes k = text(c.key), p = text(c.plain), out(p.size());
        // setKey has to clear what the previous case left behind, or the later ciphertexts would
        // come out wrong.
        rc4.setKey(k.data(), (uint32_t)k.size());
        rc4.crypt(p.data(), out.data(), (uint32_t)p.size());
        EXPECT_EQ(toHex(out), c.cipher) << c.key;
    }
}

TEST(Rc4, InitHashedKeysWithSha1OfNonceAndTextAndSkips768)
{
    Bytes nonce(32);
    for (int k = 0; k < 32; ++k)
        nonce[k] = (unsigned char)k;
    Rc4 a, b;
    a.initHashed(nonce.data(), string("master password"));
    b.initHashed(nonce.data(), string("master password"));
    Bytes zero(16, 0), x(16), y(16);
    a.crypt(zero.data(), x.data(), 16);
    b.crypt(zero.data(), y.data(), 16);
    // The fixed bytes pin the whole derivation from nonce and text; the match with the second
    // object alone would also hold for a wrong but repeatable one.
    EXPECT_EQ(toHex(x), "57166267a1aac52a67b5ae65d997cf8b");
    EXPECT_EQ(x, y);
    Rc4 c;
    // Only the case of the last letter differs, and that must already give another key stream.
    c.initHashed(nonce.data(), string("master passworD"));
    c.crypt(zero.data(), y.data(), 16);
    EXPECT_NE(x, y);
}

// Records of the feedback variant under the key "feedback key", one state
// sealing three records in a row; computed with an independent implementation.
struct FeedbackVector {
    uint32_t drop;
    const char* plain;
    const char* cipher;
    const char* tag;
};

// Rows depend on their order: within one drop value each row continues from the state the row
// above it left, the empty record included. Moving or removing a row makes the expected bytes
// below it wrong.
const FeedbackVector FEEDBACK[] = {
    {0, "hello world", "58f068a65fa316afbe7d18", "ab42c817745685b5de71"},
    {0, "", "", "b0a6387ba78ce62a2ce2"},
    {0, "second record!", "b2a89420f71d992000f6cc2c5338", "af3c6be6f12e8df98698"},
    {3072, "hello world", "9f61c7230881da790adb03", "49743c9e4afd5d6a47ea"},
    {3072, "", "", "ab21519be7fafc420ea0"},
    {3072, "second record!", "b69ac006f1a85167f42cefa6da50", "7efc62709ac31824f5c1"},
};

FeedbackRc4 keyed(uint32_t drop)
{
    static const char key[] = "feedback key";
    FeedbackRc4 state;
    // init takes the key as a begin and an end pointer. The 12 leaves out the terminating zero of
    // the array.
    state.init((const unsigned char*)key, (const unsigned char*)key + 12, drop);
    return state;
}

TEST(FeedbackRc4, KnownRecordsBothWays)
{
    for (uint32_t drop : {0u, 3072u}) {
        // Two separate states, since sealing and opening each move their own state on. Both live
        // through all the records of one drop value.
        FeedbackRc4 sender = keyed(drop), receiver = keyed(drop);
        for (const FeedbackVector& v : FEEDBACK) {
            if (v.drop != drop)
                continue;
            Bytes data = text(v.plain), tag(10);
            sender.encryptAndTag(data.data(), (uint32_t)data.size(), tag.data());
            EXPECT_EQ(toHex(data), v.cipher) << drop << " " << v.plain;
            EXPECT_EQ(toHex(tag), v.tag) << drop << " " << v.plain;
            // Opens the record in the same buffer, so the comparison below shows that the
            // plaintext came back in place.
            EXPECT_TRUE(receiver.decryptAndCheck(tag.data(), data.data(), (uint32_t)data.size()));
            EXPECT_EQ(data, text(v.plain));
        }
    }
}

TEST(FeedbackRc4, DropZeroDiffersFromPlainRc4)
{
    // j is not reset after the key schedule, so even the first byte differs
    // from what RC4 under the same key gives.
    FeedbackRc4 state = keyed(0);
    Rc4 plain;
    plain.setKey((const unsigned char*)"feedback key", 12);
    unsigned char a[1] = {0}, b[1] = {0}, tag[10];
    state.encryptAndTag(a, 1, tag);
    plain.crypt(b, b, 1);
    // The plaintext byte is zero, so the output is the key byte itself: 0x58 ^ 0x68 = 0x30.
    EXPECT_EQ(a[0], 0x58 ^ 'h'); // the first key byte of the known record above
    EXPECT_NE(a[0], b[0]);
}

Bytes stateOf(const FeedbackRc4& s)
{
    Bytes out(FeedbackRc4::STATE_LENGTH);
    s.saveState(out.data());
    return out;
}

TEST(FeedbackRc4, AnyFlippedByteFailsAndStateStillAdvances)
{
    const Bytes plain = pattern(40);
    FeedbackRc4 sender = keyed(3072);
    Bytes sealed = plain, tag(10);
    sender.encryptAndTag(sealed.data(), (uint32_t)sealed.size(), tag.data());

    const FeedbackRc4 start = keyed(3072);
    FeedbackRc4 good = start;
    Bytes data = sealed;
    ASSERT_TRUE(good.decryptAndCheck(tag.data(), data.data(), (uint32_t)data.size()));
    EXPECT_EQ(stateOf(good), stateOf(sender)); // both ends advance alike
    EXPECT_NE(stateOf(good), stateOf(start));

    // One index runs over the 40 data bytes and then the 10 tag bytes, so k = 43 flips a bit in
    // t[3].
    for (size_t k = 0; k < sealed.size() + tag.size(); ++k) {
        for (unsigned char bit : {0x01, 0x80}) {
            Bytes d = sealed, t = tag;
            if (k < d.size())
                d[k] ^= bit;
            else
                t[k - d.size()] ^= bit;
            // A fresh copy for every try; a failed check moves the state on, which would spoil the
            // next try.
            FeedbackRc4 receiver = start;
            EXPECT_FALSE(receiver.decryptAndCheck(t.data(), d.data(), (uint32_t)d.size())) << k;
            EXPECT_NE(stateOf(receiver), stateOf(start)) << k;
            // A wrong tag does not change how the state advances.
            if (k >= sealed.size()) {
                // Checked for tag changes only, because the ciphertext is then intact and both
                // receivers took in the same data.
                EXPECT_EQ(stateOf(receiver), stateOf(good)) << k;
            }
        }
    }
}

TEST(FeedbackRc4, StateTravelsAs259Bytes)
{
    FeedbackRc4 a = keyed(3072);
    unsigned char rec[5] = {1, 2, 3, 4, 5}, tag[10];
    // Sealing one record first moves the state away from its freshly keyed value, so the test
    // covers a state saved in mid-stream.
    a.encryptAndTag(rec, 5, tag);
    Bytes saved = stateOf(a);
    ASSERT_EQ(saved.size(), 259u);
    FeedbackRc4 b;
    b.loadState(saved.data());
    Bytes x = pattern(30), y = x;
    unsigned char tx[10], ty[10];
    a.encryptAndTag(x.data(), 30, tx);
    // Equal ciphertext and equal tags show that the saved bytes carry what both outputs depend on.
    b.encryptAndTag(y.data(), 30, ty);
    EXPECT_EQ(x, y);
    EXPECT_EQ(toHex(tx, 10), toHex(ty, 10));
}

} // namespace
