// Records of the secure session: sealing messages, cutting the channel's
// frames into records, and the failures that end a session.
#include "net/secure_record.h"

#include <gtest/gtest.h>
#include <memory>
#include <string.h>
#include <vector>

namespace {

// Exercises record sealing and reading without a connection. Two ciphers built from one seed stand
// for the two ends: one seals a message into bytes, and a RecordReader takes those bytes through
// append() and opens them with the other cipher, one record per next() call. The tests check the
// result code, the message handed out and what remains buffered. Keys and IVs are derived from
// small seeds, so every run seals with the same ones.
typedef std::vector<unsigned char> Bytes;

// Equal seeds give equal keys, so a sender and a receiver need the same seed. Each key byte is
// seed + 7 * k cut to eight bits: seed 5 gives 5, 12, 19 and so on.
std::unique_ptr<CbcHmacCipher> cipher(unsigned char seed)
{
    unsigned char keys[36];
    for (int k = 0; k < 36; ++k)
        keys[k] = static_cast<unsigned char>(seed + 7 * k);
    return std::unique_ptr<CbcHmacCipher>(createRecordCipher(keys));
}

// Consecutive bytes starting at three times the seed: seed 1 gives 3, 4, 5 and so on. Different
// small seeds give records in one test different IVs.
Bytes iv(unsigned char seed)
{
    Bytes b(RECORD_IV_LENGTH);
    for (size_t k = 0; k < b.size(); ++k)
        b[k] = static_cast<unsigned char>(seed * 3 + k);
    return b;
}

// The padding count sets the length of a string field and so steers the record's size; 0 leaves
// the field present with an empty string.
nv::message request(uint32_t id, uint32_t padding)
{
    nv::message m;
    vector<uint32_t> to;
    to.add(3);
    to.add(4);
    m.setU32Array(SYS_TO | nv::FIELD_U32_ARRAY, to);
    m.setU32(SYS_REQID | nv::FIELD_U32, id);
    m.setString(1 | nv::FIELD_STRING, string(std::string(padding, 'x').c_str()));
    return m;
}

// A refused seal is recorded as a test failure but does not stop the test; the caller then gets
// whatever is in out.
Bytes seal(CbcHmacCipher& c, const nv::message& m, unsigned char seed = 1)
{
    vector<unsigned char> out;
    Bytes v = iv(seed);
    EXPECT_TRUE(sealMessage(c, v.data(), m, out));
    return Bytes(out.begin(), out.end());
}

TEST(SecureRecord, SealedMessageOpensToTheSameMessage)
{
    auto tx = cipher(5), rx = cipher(5);
    nv::message m = request(77, 10);
    Bytes rec = seal(*tx, m);
    // The first two bytes hold the body length, high byte first. It does not count the head, which
    // is these two bytes and the IV.
    uint32_t n = rec[0] << 8 | rec[1];
    EXPECT_EQ(rec.size(), RECORD_HEAD_LENGTH + n);
    EXPECT_EQ(0u, n % 16);
    EXPECT_EQ(0, memcmp(rec.data() + 2, iv(1).data(), RECORD_IV_LENGTH));

    RecordReader r;
    r.append(rec.data(), rec.size());
    nv::message got;
    ASSERT_EQ(RecordReader::MESSAGE, r.next(*rx, got));
    // The ids used are never 0, so the default of 0 can't pass for a field that is missing.
    EXPECT_EQ(77u, got.getU32(SYS_REQID | nv::FIELD_U32, 0));
    EXPECT_TRUE(got.equals(m));
    EXPECT_EQ(RecordReader::NEED_MORE, r.next(*rx, got));
    EXPECT_EQ(0u, r.buffered());
}

TEST(SecureRecord, RecordInThreeFramesOpensOnceAfterTheLast)
{
    auto tx = cipher(9), rx = cipher(9);
    Bytes rec = seal(*tx, request(1, 560));
    // These bounds make exactly three frames of at most 255 bytes: two full ones and a last one of
    // 1 to 255.
    ASSERT_GT(rec.size(), 510u);
    ASSERT_LE(rec.size(), 765u);
    RecordReader r;
    nv::message got;
    r.append(rec.data(), 255);
    // The head is complete here and only the body is short, so the reader waits. A head cut short
    // gives GARBAGE instead.
    EXPECT_EQ(RecordReader::NEED_MORE, r.next(*rx, got));
    r.append(rec.data() + 255, 255);
    EXPECT_EQ(RecordReader::NEED_MORE, r.next(*rx, got));
    r.append(rec.data() + 510, rec.size() - 510);
    ASSERT_EQ(RecordReader::MESSAGE, r.next(*rx, got));
    EXPECT_EQ(1u, got.getU32(SYS_REQID | nv::FIELD_U32, 0));
    EXPECT_EQ(RecordReader::NEED_MORE, r.next(*rx, got));
}

TEST(SecureRecord, TwoRecordsInOneStretchBothOpenInOrder)
{
    auto tx = cipher(2), rx = cipher(2);
    Bytes a = seal(*tx, request(10, 3), 1), b = seal(*tx, request(11, 40), 2);
    a.insert(a.end(), b.begin(), b.end());
    RecordReader r;
    r.append(a.data(), a.size());
    nv::message got;
    ASSERT_EQ(RecordReader::MESSAGE, r.next(*rx, got));
    EXPECT_EQ(10u, got.getU32(SYS_REQID | nv::FIELD_U32, 0));
    ASSERT_EQ(RecordReader::MESSAGE, r.next(*rx, got));
    EXPECT_EQ(11u, got.getU32(SYS_REQID | nv::FIELD_U32, 0));
    EXPECT_EQ(RecordReader::NEED_MORE, r.next(*rx, got));
}

// One reader opens records of changing sizes in turn (its opened body is
// kept between records): each opens to its own message, whether the one
// before was larger or smaller, and a refused record between them leaves
// nothing of its bytes to the next.
TEST(SecureRecord, RecordsOfChangingSizesOpenOneAfterAnother)
{
    auto tx = cipher(4), rx = cipher(4);
    // The order makes the body shrink (32000 to 5), grow (900 to 40000) and grow again straight
    // after an empty string.
    const uint32_t sizes[] = {32000, 5, 900, 40000, 0, 32000};
    RecordReader r;
    for (uint32_t k = 0; k < sizeof sizes / sizeof sizes[0]; ++k) {
        nv::message m = request(100 + k, sizes[k]);
        Bytes rec = seal(*tx, m, static_cast<unsigned char>(k));
        // Feeds the record in pieces of 255 bytes, the last one holding the remainder.
        for (size_t at = 0; at < rec.size(); at += 255)
            r.append(rec.data() + at, static_cast<uint32_t>(rec.size() - at < 255 ? rec.size() - at : 255));
        nv::message got;
        ASSERT_EQ(RecordReader::MESSAGE, r.next(*rx, got)) << k;
        EXPECT_TRUE(got.equals(m)) << k;
        EXPECT_EQ(RecordReader::NEED_MORE, r.next(*rx, got)) << k;
    }
    // A flipped byte in the MAC of a large record is refused; a fresh reader
    // on a fresh cipher pair then opens a small one whole.
    Bytes bad = seal(*tx, request(200, 20000), 9);
    bad[bad.size() - 40] ^= 1;
    r.append(bad.data(), bad.size());
    nv::message got;
    EXPECT_EQ(RecordReader::DECRYPTION_FAILED, r.next(*rx, got));
    EXPECT_EQ(0u, r.buffered());
    auto tx2 = cipher(6), rx2 = cipher(6);
    nv::message small = request(201, 3);
    Bytes rec = seal(*tx2, small, 10);
    // The same reader r goes on here, which works because the failure emptied its buffer; only the
    // ciphers are new.
    r.append(rec.data(), rec.size());
    ASSERT_EQ(RecordReader::MESSAGE, r.next(*rx2, got));
    EXPECT_TRUE(got.equals(small));
}

TEST(SecureRecord, AnyFlippedByteFailsToOpen)
{
    auto tx = cipher(3);
    Bytes rec = seal(*tx, request(5, 30));
    // Starts after the length bytes. Flipping 0x20 in the low one would move the body length by
    // 32, still a whole number of blocks, and the reader might just wait for more. Flips in the IV
    // are included: under CBC they alter the first plaintext block.
    for (size_t at = 2; at < rec.size(); ++at) {
        // A new receiver for each position keeps one failure from influencing the next.
        auto rx = cipher(3);
        Bytes bad = rec;
        bad[at] ^= 0x20;
        RecordReader r;
        r.append(bad.data(), bad.size());
        nv::message got;
        RecordReader::Result res = r.next(*rx, got);
        ASSERT_EQ(RecordReader::DECRYPTION_FAILED, res) << "byte " << at;
        EXPECT_STREQ("decryption failed", RecordReader::reason(res));
        EXPECT_EQ(0u, r.buffered());
        EXPECT_TRUE(got.isEmpty());
    }
}

TEST(SecureRecord, WrongKeyOrBadBodyLengthFailsToOpen)
{
    // Seeds 4 and 40 differ by 36 at every index, so no key byte matches.
    auto tx = cipher(4), other = cipher(40);
    Bytes rec = seal(*tx, request(5, 30));
    RecordReader r;
    nv::message got;
    r.append(rec.data(), rec.size());
    EXPECT_EQ(RecordReader::DECRYPTION_FAILED, r.next(*other, got));

    // A body that is no whole number of blocks, and an empty one.
    for (uint32_t n : {0u, 17u, 31u}) {
        // The whole announced body is supplied, so the failure comes from its length and not from
        // missing bytes.
        Bytes bad(RECORD_HEAD_LENGTH + n, 0x41);
        bad[0] = 0;
        bad[1] = static_cast<unsigned char>(n);
        RecordReader q;
        q.append(bad.data(), bad.size());
        auto rx = cipher(4);
        EXPECT_EQ(RecordReader::DECRYPTION_FAILED, q.next(*rx, got)) << n;
    }
}

TEST(SecureRecord, HeadCutShortIsGarbage)
{
    auto rx = cipher(1);
    for (uint32_t n = 1; n < RECORD_HEAD_LENGTH; ++n) {
        Bytes head(n, 0);
        RecordReader r;
        r.append(head.data(), head.size());
        nv::message got;
        RecordReader::Result res = r.next(*rx, got);
        ASSERT_EQ(RecordReader::GARBAGE, res) << n;
        EXPECT_STREQ("received garbage", RecordReader::reason(res));
        EXPECT_EQ(0u, r.buffered());
    }
    // A successful result has no reason text, so callers must expect null.
    EXPECT_EQ(nullptr, RecordReader::reason(RecordReader::MESSAGE));
}

TEST(SecureRecord, OpenedRecordWithoutMessageIsSkipped)
{
    auto tx = cipher(6), rx = cipher(6);
    // Sealed correctly, these bytes pass decryption and fail only when read as a message.
    const unsigned char junk[] = {1, 2, 3, 4, 5};
    vector<unsigned char> out;
    Bytes v = iv(9);
    ASSERT_TRUE(sealRecord(*tx, v.data(), junk, sizeof junk, out));
    Bytes good = seal(*tx, request(12, 0));
    out.insert(out.end(), good.data(), good.data() + good.size());
    RecordReader r;
    r.append(out.data(), out.size());
    nv::message got;
    // UNREADABLE consumes just its own record, so the good one behind it still opens.
    // DECRYPTION_FAILED drops everything buffered.
    EXPECT_EQ(RecordReader::UNREADABLE, r.next(*rx, got));
    EXPECT_TRUE(got.isEmpty());
    ASSERT_EQ(RecordReader::MESSAGE, r.next(*rx, got));
    EXPECT_EQ(12u, got.getU32(SYS_REQID | nv::FIELD_U32, 0));
}

TEST(SecureRecord, BodyBeyondSixteenBitsIsNotSealed)
{
    auto tx = cipher(7), rx = cipher(7);
    Bytes v = iv(1);
    // 65499 bytes seal into 65520, the largest whole-block body that fits.
    Bytes plain(65500, 0x5a);
    vector<unsigned char> out;
    // A marker byte shows that a refused seal neither appends to the output nor clears it.
    out.add(0xEE);
    EXPECT_FALSE(sealRecord(*tx, v.data(), plain.data(), 65500, out));
    EXPECT_EQ(1u, out.size());
    // This length and the next exceed the plain buffer, so they must be refused before any byte is
    // read. With the 21 bytes of overhead seen at the limit (65520 - 65499), 0xFFFFFFF0 would wrap
    // to 5 in 32 bits and look small.
    EXPECT_FALSE(sealRecord(*tx, v.data(), plain.data(), 0x10000, out));
    EXPECT_FALSE(sealRecord(*tx, v.data(), plain.data(), 0xFFFFFFF0u, out));
    EXPECT_EQ(1u, out.size());

    // Removes the marker so that the length bytes sit at out[0] and out[1]; 0xFFF0 is 65520.
    out.clear();
    ASSERT_TRUE(sealRecord(*tx, v.data(), plain.data(), 65499, out));
    EXPECT_EQ(RECORD_HEAD_LENGTH + 65520u, out.size());
    EXPECT_EQ(0xFF, out[0]);
    EXPECT_EQ(0xF0, out[1]);
    RecordReader r;
    r.append(out.data(), out.size());
    nv::message got;
    // It opens; its bytes are no message.
    EXPECT_EQ(RecordReader::UNREADABLE, r.next(*rx, got));

    nv::message big = request(1, 30000);
    big.setString(2 | nv::FIELD_STRING, string(std::string(30000, 'y').c_str()));
    big.setString(3 | nv::FIELD_STRING, string(std::string(6000, 'z').c_str()));
    // Confirms that the three strings, 66000 characters together, really pass the limit, so the
    // refusal below is due to size.
    ASSERT_GT(big.flatten().size(), 65499u);
    vector<unsigned char> msgOut;
    EXPECT_FALSE(sealMessage(*tx, v.data(), big, msgOut));
    EXPECT_TRUE(msgOut.empty());
}

} // namespace
