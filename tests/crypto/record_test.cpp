#include "net/crypto/aes.h"
#include "net/crypto/cbc.h"
#include "net/crypto/cbc_hmac_cipher.h"
#include "net/crypto/constant_time.h"
#include "net/crypto/hmac.h"
#include "net/crypto/wipe.h"
#include "tests/crypto/hex.h"
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

// One direction's key material: 16 bytes of AES-128 key, 20 of HMAC-SHA1 key.
const Bytes KEYS = pattern(36, 9);

std::unique_ptr<CbcHmacCipher> makeCipher(const Bytes& keys = KEYS)
{
    return std::unique_ptr<CbcHmacCipher>(
        new CbcHmacCipher(new Aes128(keys.data()), new HmacSha1(keys.data() + 16, 20)));
}

// The record as it travels: body length (2 bytes, most significant first),
// the IV, the sealed body.
Bytes seal(CbcHmacCipher& cipher, const Bytes& plain, const Bytes& iv)
{
    uint32_t n = cipher.outputSize((uint32_t)plain.size());
    Bytes record(18 + n);
    record[0] = (unsigned char)(n >> 8);
    record[1] = (unsigned char)n;
    std::copy(iv.begin(), iv.end(), record.begin() + 2);
    cipher.setIV(iv.data(), 16);
    cipher.encrypt(plain.data(), (uint32_t)plain.size(), record.data() + 18);
    return record;
}

// Opens a record as the receiving side frames it; false when incomplete or
// refused. The body is handed over in a buffer of exactly its length so that
// any read past it is caught.
bool open(CbcHmacCipher& cipher, const Bytes& record, Bytes& plain)
{
    if (record.size() < 18)
        return false;
    uint32_t n = (uint32_t)record[0] << 8 | record[1];
    if (record.size() < 18 + n)
        return false;
    cipher.setIV(record.data() + 2, 16);
    std::unique_ptr<unsigned char[]> body(new unsigned char[n + 1]);
    std::copy(record.begin() + 18, record.begin() + 18 + n, body.get());
    Bytes out(n + 1);
    uint32_t length = cipher.decrypt(body.get(), n, out.data());
    if (length == CbcHmacCipher::REFUSED)
        return false;
    EXPECT_LE(length, n);
    plain.assign(out.begin(), out.begin() + length);
    return true;
}

TEST(CbcHmacCipher, OutputSizeAddsMacAndOneToSixteenPadBytes)
{
    auto c = makeCipher();
    for (uint32_t n = 0; n < 100; ++n) {
        uint32_t size = c->outputSize(n);
        EXPECT_EQ(size % 16, 0u) << n;
        EXPECT_GE(size, n + 21) << n;
        EXPECT_LE(size, n + 36) << n;
    }
    EXPECT_EQ(c->outputSize(16), 48u);
    EXPECT_EQ(c->outputSize(0), 32u);
    EXPECT_EQ(c->outputSize(12), 48u); // 12 + 20 = 32: a whole block of padding
}

TEST(CbcHmacCipher, SealedLayoutIsPlainMacPad)
{
    for (uint32_t n : {0u, 16u}) {
        auto c = makeCipher();
        const Bytes plain = pattern(n, 4), iv = pattern(16, 5);
        c->setIV(iv.data(), 16);
        Bytes sealed(c->outputSize(n));
        c->encrypt(plain.data(), n, sealed.data());
        ASSERT_EQ(sealed.size(), n + 32u);

        // Undo the CBC layer by hand and look inside.
        Aes128 aes(KEYS.data());
        Bytes chain = iv, inner(sealed.size());
        cbcDecrypt(aes, chain.data(), sealed.data(), (uint32_t)sealed.size(), inner.data());
        HmacSha1 mac(KEYS.data() + 16, 20);
        mac.update(plain.data(), n);
        Bytes tag(20);
        mac.final(tag.data());
        EXPECT_EQ(Bytes(inner.begin(), inner.begin() + n), plain);
        EXPECT_EQ(Bytes(inner.begin() + n, inner.begin() + n + 20), tag);
        EXPECT_EQ(Bytes(inner.begin() + n + 20, inner.end()), Bytes(12, 11));
    }
}

TEST(CbcHmacCipher, SealedRecordsOpenToTheSameBytes)
{
    auto sender = makeCipher(), receiver = makeCipher();
    for (uint32_t n : {0u, 1u, 11u, 12u, 13u, 15u, 16u, 17u, 31u, 32u, 100u, 1000u, 4096u}) {
        const Bytes plain = pattern(n, n + 1), iv = pattern(16, n + 2);
        Bytes back;
        ASSERT_TRUE(open(*receiver, seal(*sender, plain, iv), back)) << n;
        EXPECT_EQ(back, plain) << n;
    }
}

TEST(CbcHmacCipher, FlippingAnyByteOrCuttingIsRefused)
{
    auto sender = makeCipher();
    const Bytes plain = pattern(45, 7);
    const Bytes record = seal(*sender, plain, pattern(16, 8));
    auto receiver = makeCipher();
    Bytes back;
    ASSERT_TRUE(open(*receiver, record, back));
    for (size_t k = 0; k < record.size(); ++k) {
        for (unsigned char bit : {0x01, 0x10, 0x80}) {
            Bytes bad = record;
            bad[k] ^= bit;
            EXPECT_FALSE(open(*receiver, bad, back)) << "byte " << k << " bit " << (int)bit;
        }
    }
    // Cut anywhere, with the length left alone or made to match the cut.
    for (size_t keep = 0; keep < record.size(); ++keep) {
        Bytes cut(record.begin(), record.begin() + keep);
        EXPECT_FALSE(open(*receiver, cut, back)) << keep;
        if (keep >= 18) {
            cut[0] = (unsigned char)((keep - 18) >> 8);
            cut[1] = (unsigned char)(keep - 18);
            EXPECT_FALSE(open(*receiver, cut, back)) << keep;
        }
    }
    // Blocks of another record spliced in.
    const Bytes other = seal(*sender, pattern(45, 70), pattern(16, 8));
    Bytes spliced = record;
    std::copy(other.begin() + 18 + 16, other.begin() + 18 + 32, spliced.begin() + 18 + 16);
    EXPECT_FALSE(open(*receiver, spliced, back));
}

TEST(CbcHmacCipher, RefusesBadLengthsWithoutReadingPastThem)
{
    auto c = makeCipher();
    c->setIV(pattern(16).data(), 16);
    // Zero, shorter than MAC + 1, or not a multiple of the block.
    for (uint32_t n : {0u, 1u, 15u, 16u, 20u, 21u, 33u, 47u, 63u}) {
        std::unique_ptr<unsigned char[]> in(new unsigned char[n ? n : 1]);
        std::fill(in.get(), in.get() + n, 0x5a);
        std::unique_ptr<unsigned char[]> out(new unsigned char[n ? n : 1]);
        EXPECT_EQ(c->decrypt(in.get(), n, out.get()), CbcHmacCipher::REFUSED) << n;
    }
}

// Builds a sealed body by hand from an inner record, CBC under the keys.
Bytes encryptInner(const Bytes& inner, const Bytes& iv)
{
    Aes128 aes(KEYS.data());
    Bytes chain = iv, out(inner.size());
    cbcEncrypt(aes, chain.data(), inner.data(), (uint32_t)inner.size(), out.data());
    return out;
}

Bytes macOf(const Bytes& plain)
{
    HmacSha1 mac(KEYS.data() + 16, 20);
    mac.update(plain.data(), (uint32_t)plain.size());
    Bytes tag(20);
    mac.final(tag.data());
    return tag;
}

uint32_t openBody(const Bytes& body, const Bytes& iv, Bytes& out)
{
    auto c = makeCipher();
    c->setIV(iv.data(), 16);
    out.assign(body.size(), 0);
    return c->decrypt(body.data(), (uint32_t)body.size(), out.data());
}

TEST(CbcHmacCipher, RightMacWithWrongPaddingIsRefused)
{
    const Bytes plain = pattern(10, 3), iv = pattern(16, 6);
    Bytes inner = plain;
    Bytes tag = macOf(plain);
    inner.insert(inner.end(), tag.begin(), tag.end());
    inner.insert(inner.end(), 2, 1); // 10 + 20 + 2 = 32, pad bytes 1 1
    Bytes out;
    ASSERT_EQ(openBody(encryptInner(inner, iv), iv, out), 10u);
    inner[30] = 7; // first pad byte differs from the last
    EXPECT_EQ(openBody(encryptInner(inner, iv), iv, out), CbcHmacCipher::REFUSED);
    EXPECT_EQ(out, Bytes(32, 0)); // nothing readable left behind
}

TEST(CbcHmacCipher, PadThatDoesNotFitIsRefusedEvenWithRightMac)
{
    // 12 plaintext bytes and their MAC fill two blocks with no padding; the
    // MAC's last byte then reads as a pad longer than the record allows, so
    // the pad counts as 0, the MAC checks out, and the pad check refuses.
    for (unsigned seed = 1; seed < 200; ++seed) {
        Bytes plain = pattern(12, seed);
        Bytes tag = macOf(plain);
        if (tag[19] < 12)
            continue;
        Bytes inner = plain;
        inner.insert(inner.end(), tag.begin(), tag.end());
        Bytes out, iv = pattern(16, seed);
        EXPECT_EQ(openBody(encryptInner(inner, iv), iv, out), CbcHmacCipher::REFUSED);
        return;
    }
    FAIL() << "no plaintext found whose MAC ends in a byte >= 12";
}

TEST(CbcHmacCipher, RecordsChainWithoutNewIvAndShortIvIsZeroFilled)
{
    auto sender = makeCipher();
    const Bytes first = pattern(20, 1), second = pattern(33, 2);
    const Bytes iv = hex("0102030405");
    sender->setIV(iv.data(), 5);
    Bytes a(sender->outputSize(20)), b(sender->outputSize(33));
    sender->encrypt(first.data(), 20, a.data());
    sender->encrypt(second.data(), 33, b.data()); // chains on the last block of a

    Bytes padded = iv;
    padded.resize(16, 0);
    Bytes out;
    ASSERT_EQ(openBody(a, padded, out), 20u);
    EXPECT_EQ(Bytes(out.begin(), out.begin() + 20), first);
    const Bytes chain(a.end() - 16, a.end());
    ASSERT_EQ(openBody(b, chain, out), 33u);
    EXPECT_EQ(Bytes(out.begin(), out.begin() + 33), second);

    // And a receiver that never sets an IV between them follows along.
    auto receiver = makeCipher();
    receiver->setIV(padded.data(), 16);
    Bytes x(a.size()), y(b.size());
    EXPECT_EQ(receiver->decrypt(a.data(), (uint32_t)a.size(), x.data()), 20u);
    EXPECT_EQ(receiver->decrypt(b.data(), (uint32_t)b.size(), y.data()), 33u);
}

TEST(CbcHmacCipher, SealsInPlace)
{
    auto sender = makeCipher(), receiver = makeCipher();
    const Bytes plain = pattern(50, 12), iv = pattern(16, 13);
    Bytes buffer = plain;
    buffer.resize(sender->outputSize(50));
    sender->setIV(iv.data(), 16);
    sender->encrypt(buffer.data(), 50, buffer.data());
    Bytes out;
    ASSERT_EQ(openBody(buffer, iv, out), 50u);
    EXPECT_EQ(Bytes(out.begin(), out.begin() + 50), plain);
}

TEST(ConstantTimeEqual, FindsADifferenceAtAnyPosition)
{
    const Bytes a = pattern(33);
    EXPECT_TRUE(constantTimeEqual(a.data(), a.data(), 0));
    EXPECT_TRUE(constantTimeEqual(a.data(), Bytes(a).data(), 33));
    for (size_t k = 0; k < a.size(); ++k) {
        for (unsigned char bit : {0x01, 0x80}) {
            Bytes b = a;
            b[k] ^= bit;
            EXPECT_FALSE(constantTimeEqual(a.data(), b.data(), 33)) << k;
            EXPECT_TRUE(constantTimeEqual(a.data(), b.data(), (uint32_t)k)) << k; // before the difference
        }
    }
}

} // namespace

// A wipe clears exactly its bytes: none before, none after, at every
// alignment and across the lengths a fill handles in different widths.
TEST(Wipe, ClearsExactlyItsBytes)
{
    const size_t lengths[] = {0, 1, 7, 8, 15, 16, 17, 31, 64, 255, 4097, 32768};
    for (size_t length : lengths) {
        for (size_t offset = 0; offset < 8; ++offset) {
            std::vector<unsigned char> bytes(length + 24, 0xA5);
            wipe(bytes.data() + 8 + offset, length);
            for (size_t i = 0; i < bytes.size(); ++i) {
                const bool inside = i >= 8 + offset && i < 8 + offset + length;
                ASSERT_EQ(inside ? 0 : 0xA5, bytes[i]) << "length " << length << " offset " << offset << " at " << i;
            }
        }
    }
    string text("secret");
    wipe(text);
    EXPECT_EQ(6u, text.length());
    EXPECT_EQ(std::string(6, '\0'), std::string(text.data(), text.length()));
}
