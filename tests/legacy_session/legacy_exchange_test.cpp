/*
 * Exercises the client half of the key exchange directly, without a connection. start takes the
 * private exponent and writes the public value A; finish takes the peer's B and writes the secret
 * S, and both return null on success or a reason text. keyLegacyStates then turns S into a send
 * and a receive state, which are checked against expected states and against the records of a
 * LegacyServer. Numbers are big-endian arrays of LEGACY_NUMBER_LENGTH bytes, and the modulus is
 * shared by the tests, so one that changes it has to put it back.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "net/crypto/feedback_rc4.h"
#include "net/legacy/legacy_config.h"
#include "net/legacy/legacy_exchange.h"
#include "net/legacy/legacy_record.h"
#include "tests/peer/legacy_server.h"

namespace {

using Bytes = std::vector<uint8_t>;

Bytes modulus() { return Bytes(getLegacyModulus(), getLegacyModulus() + LEGACY_NUMBER_LENGTH); }

// A fixed pattern per seed, so that failures repeat: seed 3 begins 93, 100, 107, with values
// wrapping at 256.
Bytes randomBytes(uint8_t seed)
{
    Bytes r(LEGACY_NUMBER_LENGTH);
    for (size_t i = 0; i < r.size(); ++i)
        r[i] = uint8_t(seed * 31 + i * 7 + (i >> 3));
    return r;
}

// The value x as LEGACY_NUMBER_LENGTH big-endian bytes.
Bytes small(uint32_t x)
{
    Bytes b(LEGACY_NUMBER_LENGTH, 0);
    for (int i = 0; i < 4; ++i)
        b[LEGACY_NUMBER_LENGTH - 1 - i] = uint8_t(x >> (8 * i));
    return b;
}

// Subtracts from the last byte and carries a borrow of 1 towards the front while a byte is too
// small. Bytes 01 00 minus 1 become 00 FF.
Bytes minus(Bytes v, uint8_t d)
{
    for (size_t i = v.size(); i-- > 0;) {
        unsigned old = v[i];
        v[i] = uint8_t(old - d);
        if (old >= d)
            break;
        d = 1;
    }
    return v;
}

// Runs a fresh exchange against the peer value b and returns the refusal text, or an empty string
// if b was accepted. In both outcomes the exchange must no longer count as started.
std::string bogus(const Bytes& b)
{
    LegacyExchange exchange;
    unsigned char a[LEGACY_NUMBER_LENGTH], s[LEGACY_NUMBER_LENGTH];
    EXPECT_EQ(nullptr, exchange.start(randomBytes(3).data(), a));
    const char* r = exchange.finish(b.data(), uint32_t(b.size()), s);
    EXPECT_FALSE(exchange.started());
    return r ? r : "";
}

} // namespace

TEST(LegacyExchange, ModulusIsAConfiguredSafeSizeValue)
{
    Bytes m = modulus();
    EXPECT_NE(0, m[0]);
    EXPECT_EQ(1, m.back() & 1);
    Bytes even = m;
    // Clearing the lowest bit makes the number even, which is refused, as are a missing byte and a
    // zero top byte below.
    even.back() &= 0xFE;
    EXPECT_FALSE(setLegacyModulus(even.data(), uint32_t(even.size())));
    EXPECT_FALSE(setLegacyModulus(m.data(), uint32_t(m.size() - 1)));
    Bytes shortTop = m;
    shortTop[0] = 0;
    EXPECT_FALSE(setLegacyModulus(shortTop.data(), uint32_t(shortTop.size())));
    // The three refused calls must have left the configured modulus as it was.
    EXPECT_EQ(m, modulus());
    Bytes other = m;
    // The change leaves the length, the top byte and the odd last byte alone, so the value is
    // accepted.
    other[5] ^= 0x40;
    EXPECT_TRUE(setLegacyModulus(other.data(), uint32_t(other.size())));
    EXPECT_EQ(other, modulus());
    // Restores the modulus for the tests that run after this one.
    EXPECT_TRUE(setLegacyModulus(m.data(), uint32_t(m.size())));
}

TEST(LegacyExchange, ExponentOneGivesTheGeneratorAndThePeerValueAsSecret)
{
    // r = 1: A = 5 and S = B, whose leading zero bytes stay in the key.
    LegacyExchange exchange;
    // With exponent 1 the results can be written down without big-number arithmetic: 5 to the
    // power 1 is 5, and B to the power 1 is B.
    Bytes one = small(1);
    unsigned char a[LEGACY_NUMBER_LENGTH];
    ASSERT_EQ(nullptr, exchange.start(one.data(), a));
    EXPECT_EQ(small(5), Bytes(a, a + LEGACY_NUMBER_LENGTH));
    Bytes b = small(0x01020304);
    unsigned char s[LEGACY_NUMBER_LENGTH];
    ASSERT_EQ(nullptr, exchange.finish(b.data(), uint32_t(b.size()), s));
    EXPECT_EQ(b, Bytes(s, s + LEGACY_NUMBER_LENGTH));

    FeedbackRc4 send, receive, expectSend, expectReceive;
    keyLegacyStates(s, send, receive);
    // Bytes 0 to 123 of the secret key the sending state and bytes 124 to 247 the receiving one.
    // Swapping the two ranges would leave each side unable to open the other's records.
    expectSend.init(b.data(), b.data() + 124, 3072);
    expectReceive.init(b.data() + 124, b.data() + 248, 3072);
    // The states are compared through their saved form of 259 bytes.
    unsigned char x[259], y[259];
    send.saveState(x);
    expectSend.saveState(y);
    EXPECT_EQ(0, memcmp(x, y, 259));
    receive.saveState(x);
    expectReceive.saveState(y);
    EXPECT_EQ(0, memcmp(x, y, 259));
}

TEST(LegacyExchange, BothSidesReachTheSameStates)
{
    LegacyServer server;
    LegacyExchange exchange;
    unsigned char a[LEGACY_NUMBER_LENGTH], s[LEGACY_NUMBER_LENGTH];
    ASSERT_EQ(nullptr, exchange.start(randomBytes(9).data(), a));
    ASSERT_TRUE(server.acceptClientValue(Bytes(a, a + LEGACY_NUMBER_LENGTH)));
    Bytes b = server.publicValue();
    ASSERT_EQ(nullptr, exchange.finish(b.data(), uint32_t(b.size()), s));
    FeedbackRc4 send, receive;
    keyLegacyStates(s, send, receive);

    const char text[] = "a record for the device";
    vector<unsigned char> record;
    // sizeof counts the closing zero of the text, so the opened record must contain it as well.
    ASSERT_TRUE(sealLegacyRecord(send, reinterpret_cast<const unsigned char*>(text), sizeof text, record));
    std::vector<Bytes> opened;
    ASSERT_TRUE(server.receive(record.data(), record.size(), opened));
    ASSERT_EQ(1u, opened.size());
    EXPECT_EQ(Bytes(text, text + sizeof text), opened[0]);

    // The opposite direction uses the other state: what the server seals has to open with receive,
    // not send.
    Bytes answer = server.seal(Bytes{1, 2, 3, 4, 5});
    LegacyRecordReader reader;
    reader.append(answer.data(), uint32_t(answer.size()));
    vector<unsigned char> plain;
    ASSERT_EQ(LegacyRecordReader::RECORD, reader.next(receive, plain));
    EXPECT_EQ(Bytes({1, 2, 3, 4, 5}), Bytes(plain.begin(), plain.end()));
}

// A peer value of 0 or 1 gives the secret 0 or 1 whatever the exponent, and the modulus minus 1
// gives only 1 or itself. Accepted values therefore run from 2 to the modulus minus 2, at exactly
// LEGACY_NUMBER_LENGTH bytes.
TEST(LegacyExchange, PeerValuesOfAKnownSecretOrWrongLengthAreBogus)
{
    EXPECT_EQ("recvd bogus data", bogus(small(0)));
    EXPECT_EQ("recvd bogus data", bogus(small(1)));
    EXPECT_EQ("recvd bogus data", bogus(minus(modulus(), 1)));
    EXPECT_EQ("recvd bogus data", bogus(modulus()));
    EXPECT_EQ("recvd bogus data", bogus(Bytes(LEGACY_NUMBER_LENGTH, 0xFF)));
    EXPECT_EQ("recvd bogus data", bogus(Bytes(LEGACY_NUMBER_LENGTH - 1, 0x11)));
    EXPECT_EQ("recvd bogus data", bogus(Bytes(LEGACY_NUMBER_LENGTH + 1, 0x11)));
    // The edges of the accepted range.
    EXPECT_EQ("", bogus(small(2)));
    EXPECT_EQ("", bogus(minus(modulus(), 2)));
}

TEST(LegacyExchange, APeerValueBeforeOwnValueIsRefusedAndTheExponentIsUsedOnce)
{
    LegacyExchange exchange;
    // 77 lies inside the accepted range, so the refusals here come from the order of calls alone.
    Bytes b = small(77);
    unsigned char a[LEGACY_NUMBER_LENGTH], s[LEGACY_NUMBER_LENGTH];
    EXPECT_STREQ("recvd bogus data", exchange.finish(b.data(), uint32_t(b.size()), s));
    ASSERT_EQ(nullptr, exchange.start(randomBytes(1).data(), a));
    EXPECT_TRUE(exchange.started());
    EXPECT_EQ(nullptr, exchange.finish(b.data(), uint32_t(b.size()), s));
    EXPECT_FALSE(exchange.started());
    // The same value that was just accepted is refused now, because finish has used up the
    // exponent; another exchange needs a new start.
    EXPECT_STREQ("recvd bogus data", exchange.finish(b.data(), uint32_t(b.size()), s));
}
