/*
 * Checks how record bodies are sealed and opened again with twin FeedbackRc4 states. One state
 * seals; the other opens, either directly through decryptAndCheck or through LegacyRecordReader,
 * which gathers bytes until a record is complete. The states advance with the data they process,
 * so records have to be opened in the order they were sealed, and a case that loses a record needs
 * a new pair.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "net/crypto/feedback_rc4.h"
#include "net/legacy/legacy_record.h"

namespace {

using Bytes = std::vector<uint8_t>;

void keyPair(FeedbackRc4& a, FeedbackRc4& b)
{
    const unsigned char key[] = "shared record key";
    // sizeof counts the terminating zero, so 18 key bytes go in. Both states need identical
    // arguments, or nothing sealed by one opens with the other.
    a.init(key, key + sizeof key, 3072);
    b.init(key, key + sizeof key, 3072);
}

Bytes seal(FeedbackRc4& state, const Bytes& body)
{
    vector<unsigned char> out;
    EXPECT_TRUE(sealLegacyRecord(state, body.data(), uint32_t(body.size()), out));
    return Bytes(out.begin(), out.end());
}

Bytes pattern(size_t n)
{
    Bytes b(n);
    for (size_t i = 0; i < n; ++i)
        b[i] = uint8_t(i * 13 + 1);
    return b;
}

} // namespace

TEST(LegacyRecord, HeadCarriesLengthAndCheckValueBeforeTheBody)
{
    FeedbackRc4 a, b;
    keyPair(a, b);
    Bytes body = pattern(300);
    Bytes record = seal(a, body);
    // The head is two length bytes, high byte first (300 is 0x012C), followed by ten bytes of
    // check value.
    ASSERT_EQ(12u + 300u, record.size());
    EXPECT_EQ(0x01, record[0]);
    EXPECT_EQ(0x2C, record[1]);
    Bytes tag(record.begin() + 2, record.begin() + 12);
    Bytes data(record.begin() + 12, record.end());
    EXPECT_NE(body, data);
    ASSERT_TRUE(b.decryptAndCheck(tag.data(), data.data(), uint32_t(data.size())));
    EXPECT_EQ(body, data);
}

TEST(LegacyRecord, ARecordInThreeFramesOpensOnceAllIsHere)
{
    FeedbackRc4 a, b;
    keyPair(a, b);
    Bytes body = pattern(600);
    Bytes record = seal(a, body);
    LegacyRecordReader reader;
    vector<unsigned char> plain;
    // The record has 612 bytes, so the pieces are 255, 255 and 102. A NEED_MORE answer must leave
    // b where it was, or the final decryption would fail.
    reader.append(record.data(), 255);
    EXPECT_EQ(LegacyRecordReader::NEED_MORE, reader.next(b, plain));
    reader.append(record.data() + 255, 255);
    EXPECT_EQ(LegacyRecordReader::NEED_MORE, reader.next(b, plain));
    reader.append(record.data() + 510, uint32_t(record.size() - 510));
    ASSERT_EQ(LegacyRecordReader::RECORD, reader.next(b, plain));
    EXPECT_EQ(body, Bytes(plain.begin(), plain.end()));
    EXPECT_EQ(0u, reader.pending());
    EXPECT_EQ(LegacyRecordReader::NEED_MORE, reader.next(b, plain));
}

TEST(LegacyRecord, StreamsContinueAcrossRecordsIncludingEmptyOnes)
{
    FeedbackRc4 a, b;
    keyPair(a, b);
    Bytes first = seal(a, pattern(40));
    // An empty body still produces a head, and the reader must report it as a RECORD without
    // bytes, not as NEED_MORE.
    Bytes empty = seal(a, Bytes());
    Bytes third = seal(a, pattern(7));
    LegacyRecordReader reader;
    reader.append(first.data(), uint32_t(first.size()));
    reader.append(empty.data(), uint32_t(empty.size()));
    reader.append(third.data(), uint32_t(third.size()));
    vector<unsigned char> plain;
    ASSERT_EQ(LegacyRecordReader::RECORD, reader.next(b, plain));
    EXPECT_EQ(pattern(40), Bytes(plain.begin(), plain.end()));
    ASSERT_EQ(LegacyRecordReader::RECORD, reader.next(b, plain));
    EXPECT_EQ(0u, plain.size());
    ASSERT_EQ(LegacyRecordReader::RECORD, reader.next(b, plain));
    EXPECT_EQ(pattern(7), Bytes(plain.begin(), plain.end()));
}

TEST(LegacyRecord, ShortHeadIsGarbageAndAFlippedCheckFails)
{
    FeedbackRc4 a, b;
    keyPair(a, b);
    LegacyRecordReader reader;
    vector<unsigned char> plain;
    Bytes record = seal(a, pattern(20));
    // Eleven bytes are one short of a head. The reader throws them away, which is why it can be
    // reused below.
    reader.append(record.data(), 11);
    EXPECT_EQ(LegacyRecordReader::GARBAGE, reader.next(b, plain));
    EXPECT_EQ(0u, reader.pending());

    FeedbackRc4 c, d;
    // A new pair is needed because a has sealed a record that b never opened.
    keyPair(c, d);
    Bytes good = seal(c, pattern(20));
    // Index 11 is the last byte of the check value, so the length and the body stay intact and
    // only the check can fail.
    good[2 + 9] ^= 1;
    reader.append(good.data(), uint32_t(good.size()));
    EXPECT_EQ(LegacyRecordReader::DECRYPTION_FAILED, reader.next(d, plain));
    EXPECT_EQ(0u, plain.size());
    EXPECT_EQ(0u, reader.pending());
}

TEST(LegacyRecord, BodiesBeyondTheLengthFieldAreRefused)
{
    FeedbackRc4 a, b;
    keyPair(a, b);
    Bytes big(LEGACY_RECORD_MAX + 1, 1);
    vector<unsigned char> out;
    EXPECT_FALSE(sealLegacyRecord(a, big.data(), uint32_t(big.size()), out));
    EXPECT_EQ(0u, out.size());
    // The state did not move: the pair still agrees.
    Bytes record = seal(a, Bytes(LEGACY_RECORD_MAX, 2));
    LegacyRecordReader reader;
    reader.append(record.data(), uint32_t(record.size()));
    vector<unsigned char> plain;
    ASSERT_EQ(LegacyRecordReader::RECORD, reader.next(b, plain));
    EXPECT_EQ(LEGACY_RECORD_MAX, plain.size());
}
