// The "M2" byte form: exact bytes, field order, short forms at their
// boundaries, what the reader rejects, and the legacy form.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/message.h"

using nv::message;

namespace {

typedef std::vector<unsigned char> Bytes;

// The copy has the length really written, which may be below the flattenSize() bound: the worked
// example gives 41 bytes against a bound of 45.
Bytes flat(const message& m)
{
    nv::byte_vector v = m.flatten();
    return Bytes(v.begin(), v.end());
}

// Fields are added to what m already holds, and those read before a fault stay in it, so a test
// that wants only the fields of b passes a fresh message.
bool readInto(message& m, const Bytes& b) { return m.unflatten(b.data(), static_cast<uint32_t>(b.size())); }

void put32(Bytes& b, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b.push_back(static_cast<unsigned char>(v >> (8 * i)));
}
void put16(Bytes& b, uint32_t v)
{
    b.push_back(static_cast<unsigned char>(v));
    b.push_back(static_cast<unsigned char>(v >> 8));
}

Bytes m2() { return Bytes{0x4d, 0x32}; }

// Five fields that together cover an array, a true bool, a u32 with a one-byte value, a u32 too
// large for one, and a short string. Other tests count on its 41 bytes and its five fields, so a
// change here must be carried into them.
message workedExample()
{
    message m;
    vector<uint32_t> to;
    to.add(1);
    to.add(2);
    m.setU32Array(nv::FIELD_U32_ARRAY | SYS_TO, to);
    m.setBool(STD_DYNAMIC, true);
    m.setU32(nv::FIELD_U32 | SYS_TYPE, 1);
    m.setU32(nv::FIELD_U32 | SYS_CMD, CMD_GETALL);
    m.setString(nv::FIELD_STRING | STD_NAME, string("abc"));
    return m;
}

} // namespace

TEST(M2Writer, WorkedExampleByteForByte)
{
    message m = workedExample();
    const nv::fieldTable<uint32_t>& t = m.getBody()->u32s;
    // The two u32 keys sit in slots 6 and 10 of their table, and the expected bytes list them in
    // that same order; a change in how slots are chosen would show here before it shows as a
    // puzzling byte difference.
    EXPECT_EQ(0x08ff0003u, t.entries[6].key);
    EXPECT_EQ(0x08ff0007u, t.entries[10].key);
    // After the magic come key 0x88ff0001, count 2 and the values 1 and 2; bool key 0x00fe0007
    // with bit 24 set for true; key 0x08ff0003 with bit 24 set for short form and the single byte
    // 01; key 0x08ff0007 with the four-byte value 0x00fe0004; and string key 0x20fe0010 in short
    // form, length 3, abc.
    Bytes expected = {0x4d, 0x32, 0x01, 0x00, 0xff, 0x88, 0x02, 0x00, 0x01, 0x00, 0x00, 0x00, 0x02, 0x00,
                      0x00, 0x00, 0x07, 0x00, 0xfe, 0x01, 0x03, 0x00, 0xff, 0x09, 0x01, 0x07, 0x00, 0xff,
                      0x08, 0x04, 0x00, 0xfe, 0x00, 0x10, 0x00, 0xfe, 0x21, 0x03, 0x61, 0x62, 0x63};
    EXPECT_EQ(expected, flat(m));
    // 2 + array (6 + 8) + bool 4 + two u32 (16) + string (6 + 3): short forms make it 41.
    EXPECT_EQ(45u, m.flattenSize());

    message back;
    ASSERT_TRUE(readInto(back, expected));
    EXPECT_TRUE(back.equals(m));
}

TEST(M2Writer, EmptyMessageIsTheMagicAlone)
{
    EXPECT_EQ(m2(), flat(message()));
    EXPECT_EQ(2u, message().flattenSize());
}

TEST(M2Writer, RoutesFirstThenArraysBoolsU32sScalars)
{
    message m;
    m.setString(nv::FIELD_STRING | 1, string("s"));
    m.setU32(nv::FIELD_U32 | 2, 300);
    m.setBool(3, false);
    m.setU32Array(nv::FIELD_U32_ARRAY | 4, vector<uint32_t>(1, 4));
    m.setU32Array(nv::FIELD_U32_ARRAY | SYS_FROM, vector<uint32_t>(1, 6));
    m.setU32Array(nv::FIELD_U32_ARRAY | SYS_TO, vector<uint32_t>(1, 5));
    m.setU32Array(nv::FIELD_U32_ARRAY | 7, vector<uint32_t>(1, 7));

    Bytes e = m2();
    // SYS_TO comes before SYS_FROM and both before the other arrays, of which 7, set after 4, is
    // written first.
    const uint32_t arrays[][2] = {{SYS_TO, 5}, {SYS_FROM, 6}, {7, 7}, {4, 4}};
    for (const auto& a : arrays) {
        put32(e, nv::FIELD_U32_ARRAY | a[0]);
        put16(e, 1);
        put32(e, a[1]);
    }
    put32(e, 3);
    put32(e, nv::FIELD_U32 | 2);
    put32(e, 300);
    put32(e, nv::FIELD_STRING | nv::FIELD_SHORT_FORM | 1);
    e.push_back(1);
    e.push_back('s');
    EXPECT_EQ(e, flat(m));
    EXPECT_EQ(e.size() + 1, m.flattenSize()) << "one byte over for the one short-form string";
}

TEST(M2Writer, ShortFormsAtTheirBoundaries)
{
    struct Case {
        const char* what;
        message m;
        size_t bytes;
    };
    std::vector<Case> cases;
    auto add = [&](const char* what, size_t bytes, auto fill) {
        message m;
        fill(m);
        cases.push_back({what, m, bytes});
    };
    add("u32 255", 2 + 5, [](message& m) { m.setU32(nv::FIELD_U32 | 1, 255); });
    add("u32 256", 2 + 8, [](message& m) { m.setU32(nv::FIELD_U32 | 1, 256); });
    add("string 0", 2 + 5, [](message& m) { m.setString(nv::FIELD_STRING | 1, string("")); });
    // A length up to 255 takes one byte after the key, 4 + 1 + 255; at 256 it takes two, 4 + 2 +
    // 256. Raw values change over at the same point.
    add("string 255", 2 + 5 + 255, [](message& m) { m.setString(nv::FIELD_STRING | 1, string(255, 'x')); });
    add("string 256", 2 + 6 + 256, [](message& m) { m.setString(nv::FIELD_STRING | 1, string(256, 'x')); });
    add("raw 255", 2 + 5 + 255, [](message& m) { m.setRaw(nv::FIELD_RAW | 1, nv::byte_vector(255, 1)); });
    add("raw 256", 2 + 6 + 256, [](message& m) { m.setRaw(nv::FIELD_RAW | 1, nv::byte_vector(256, 1)); });
    add("message 256", 2 + 6 + 256, [](message& m) { m.setMessage(nv::FIELD_MESSAGE | 1, nv::byte_vector(256, 0)); });
    add("bool true", 2 + 4, [](message& m) { m.setBool(1, true); });
    add("u64", 2 + 12, [](message& m) { m.setU64(nv::FIELD_U64 | 1, ~0ull); });
    // Key 4, count 2, then one element with its own two-byte length: 2 + 300.
    add("string[] of 300", 2 + 6 + 302,
        [](message& m) { m.setStringArray(nv::FIELD_STRING_ARRAY | 1, vector<string>(1, string(300, 'y'))); });
    for (Case& c : cases) {
        Bytes b = flat(c.m);
        EXPECT_EQ(c.bytes, b.size()) << c.what;
        EXPECT_LE(b.size(), c.m.flattenSize()) << c.what;
        message back;
        EXPECT_TRUE(readInto(back, b)) << c.what;
        EXPECT_TRUE(back.equals(c.m)) << c.what;
    }
    // Cases are picked by position, so the order of the add() calls above matters. Bytes 2 to 5
    // hold the key, so byte 5 is its top byte, 0x08 with the flag 0x01, and byte 6 is the value.
    Bytes u255 = flat(cases[0].m);
    EXPECT_EQ(0x09u, u255[5]) << "short form flag on the key";
    EXPECT_EQ(255u, u255[6]);
    Bytes empty = flat(cases[2].m);
    EXPECT_EQ((Bytes{0x4d, 0x32, 0x01, 0x00, 0x00, 0x21, 0x00}), empty);
}

TEST(M2Writer, BoolFalseIsItsBareKeyAndReadsBackPresent)
{
    message m;
    m.setBool(0x00fe000a, false);
    Bytes b = flat(m);
    EXPECT_EQ((Bytes{0x4d, 0x32, 0x0a, 0x00, 0xfe, 0x00}), b);
    message back;
    ASSERT_TRUE(readInto(back, b));
    EXPECT_TRUE(back.hasBool(0x00fe000a));
    // The default passed is true, so false can only come from the stored field; a field lost on
    // the way would answer true.
    EXPECT_FALSE(back.getBool(0x00fe000a, true));
}

TEST(M2Writer, RoundTripOfEveryType)
{
    nv::addr6 a;
    for (int i = 0; i < 16; ++i)
        a.bytes[i] = static_cast<unsigned char>(i * 17);
    message inner;
    inner.setU32(nv::FIELD_U32 | STD_ID, 0x12345);
    message m;
    m.setBool(1, true);
    m.setBool(2, false);
    m.setU32(nv::FIELD_U32 | 3, 0xdeadbeef);
    m.setU64(nv::FIELD_U64 | 4, 0x0102030405060708ull);
    m.setAddr6(nv::FIELD_ADDR6 | 5, a);
    m.setString(nv::FIELD_STRING | 6, string(1000, 'q'));
    m.setRaw(nv::FIELD_RAW | 7, nv::byte_vector(3, 0xee));
    m.setMessage(nv::FIELD_MESSAGE | 8, inner);
    vector<bool> bools;
    bools.add(true);
    bools.add(false);
    m.setBoolArray(nv::FIELD_BOOL_ARRAY | 9, bools);
    m.setU64Array(nv::FIELD_U64_ARRAY | 10, vector<uint64_t>(2, 1ull << 40));
    m.setAddr6Array(nv::FIELD_ADDR6_ARRAY | 11, vector<nv::addr6>(3, a));
    m.setStringArray(nv::FIELD_STRING_ARRAY | 12, vector<string>(2, string("el")));
    m.setRawArray(nv::FIELD_RAW_ARRAY | 13, vector<nv::byte_vector>(2, nv::byte_vector(2, 9)));
    m.setMessageArray(nv::FIELD_MESSAGE_ARRAY | 14, vector<nv::byte_vector>(2, inner.flatten()));
    // An empty array counts as a present field: it has to survive the trip with no elements and be
    // found again by hasArray() below.
    m.setU32Array(nv::FIELD_U32_ARRAY | 15, vector<uint32_t>());

    uint32_t bound = m.flattenSize();
    Bytes b = flat(m);
    EXPECT_LE(b.size(), bound);
    message back;
    ASSERT_TRUE(readInto(back, b));
    EXPECT_TRUE(back.equals(m));
    EXPECT_EQ(m.fieldCount(), back.fieldCount());
    EXPECT_TRUE(back.hasArray(nv::FIELD_U32_ARRAY | 15));
}

TEST(M2Writer, NeverWritesPastTheCapacity)
{
    message m = workedExample();
    for (uint32_t capacity : {0u, 1u, 2u, 10u, 40u}) {
        // The 16 bytes past the capacity are guards: a write beyond the limit would change an 0xAA
        // there.
        std::vector<unsigned char> buffer(capacity + 16, 0xAA);
        // size goes in as the capacity and comes out as the count written, or 0 when the message
        // does not fit.
        uint32_t size = capacity;
        EXPECT_FALSE(m.flatten(buffer.data(), size)) << capacity;
        EXPECT_EQ(0u, size);
        for (size_t i = capacity; i < buffer.size(); ++i)
            ASSERT_EQ(0xAA, buffer[i]) << "byte " << i << " with capacity " << capacity;
    }
    // Exactly 41 bytes are enough although flattenSize() answers 45, so the writer must check
    // against real sizes and not refuse by the bound.
    std::vector<unsigned char> exact(41);
    uint32_t size = 41;
    EXPECT_TRUE(m.flatten(exact.data(), size));
    EXPECT_EQ(41u, size);
}

TEST(M2Writer, ValuesBeyondTwoByteLengthsAreLeftOut)
{
    message m;
    // Lengths and counts have at most two bytes, so 65535 is the ceiling. The string and the array
    // of 70000 are dropped whole rather than cut, and only the u32 remains.
    m.setString(nv::FIELD_STRING | 1, string(70000, 'x'));
    m.setU32Array(nv::FIELD_U32_ARRAY | 2, vector<uint32_t>(70000, 1));
    m.setU32(nv::FIELD_U32 | 3, 3);
    Bytes b = flat(m);
    message back;
    ASSERT_TRUE(readInto(back, b)) << "the fields that fit still form a valid message";
    EXPECT_EQ(1u, back.fieldCount());
    EXPECT_EQ(3u, back.getU32(nv::FIELD_U32 | 3, 0));
}

TEST(M2Reader, LengthsZeroOneAndTwo)
{
    message m;
    EXPECT_TRUE(m.unflatten(nullptr, 0));
    EXPECT_EQ(0u, m.fieldCount());
    EXPECT_TRUE(readInto(m, m2()));
    EXPECT_EQ(0u, m.fieldCount());
    message one;
    EXPECT_FALSE(readInto(one, Bytes{0x4d}));
}

TEST(M2Reader, Rejections)
{
    struct Case {
        const char* what;
        Bytes bytes;
    };
    // A whole short-form u32 followed by n zero bytes; one to three of them are too few for
    // another four-byte key, and leftovers make the read fail.
    auto withTail = [](size_t n) {
        Bytes b = m2();
        put32(b, nv::FIELD_U32 | nv::FIELD_SHORT_FORM | 1);
        b.push_back(5);
        b.insert(b.end(), n, 0);
        return b;
    };
    Bytes badType = m2();
    put32(badType, 0x38000001);
    Bytes longString = m2();
    put32(longString, nv::FIELD_STRING | nv::FIELD_SHORT_FORM | 1);
    longString.push_back(10);
    longString.insert(longString.end(), 9, 'a');
    Bytes longLongString = m2();
    put32(longLongString, nv::FIELD_RAW | 1);
    put16(longLongString, 300);
    longLongString.insert(longLongString.end(), 299, 1);
    Bytes shortU32 = m2();
    put32(shortU32, nv::FIELD_U32 | 1);
    put16(shortU32, 7);
    Bytes shortU64 = m2();
    put32(shortU64, nv::FIELD_U64 | 1);
    put32(shortU64, 7);
    Bytes shortAddr = m2();
    put32(shortAddr, nv::FIELD_ADDR6 | 1);
    shortAddr.insert(shortAddr.end(), 15, 0);
    Bytes stringElement = m2();
    put32(stringElement, nv::FIELD_STRING_ARRAY | 1);
    // The count of 2 fits and the first element is whole; the fault lies in the second element,
    // which claims five bytes where none are left.
    put16(stringElement, 2);
    put16(stringElement, 1);
    stringElement.push_back('a');
    put16(stringElement, 5);
    Bytes missingCount = m2();
    put32(missingCount, nv::FIELD_MESSAGE_ARRAY | 1);
    missingCount.push_back(1);

    const Case cases[] = {
        {"1 trailing byte", withTail(1)},
        {"2 trailing bytes", withTail(2)},
        {"3 trailing bytes", withTail(3)},
        {"type code 0x38000000", badType},
        {"short string past the end", longString},
        {"long raw past the end", longLongString},
        {"u32 cut", shortU32},
        {"u64 cut", shortU64},
        {"addr6 cut", shortAddr},
        {"string element past the end", stringElement},
        {"array count cut", missingCount},
        {"first u16 of 256", Bytes{0x00, 0x01, 0, 0}},
    };
    for (const Case& c : cases) {
        message m;
        EXPECT_FALSE(readInto(m, c.bytes)) << c.what;
    }
}

TEST(M2Reader, ArrayCountsAreCheckedBeforeAnyElement)
{
    struct Case {
        uint32_t type;
        uint32_t elementSize;
    };
    const Case cases[] = {
        {nv::FIELD_BOOL_ARRAY, 1}, {nv::FIELD_U32_ARRAY, 4}, {nv::FIELD_U64_ARRAY, 8}, {nv::FIELD_ADDR6_ARRAY, 16}};
    for (const Case& c : cases) {
        Bytes b = m2();
        put32(b, c.type | 1);
        put16(b, 3);
        // Three elements are announced and two whole ones supplied. A reader that took them one by
        // one would leave an array of two behind, which the hasArray() check rules out.
        b.insert(b.end(), 2 * c.elementSize, 1);
        message m;
        EXPECT_FALSE(readInto(m, b)) << std::hex << c.type;
        EXPECT_FALSE(m.hasArray(c.type | 1)) << "no element read, no array made";
    }
}

TEST(M2Reader, FieldsBeforeAFaultStayAndLaterFieldsOverwrite)
{
    Bytes b = m2();
    // The same key comes first in short form with 1 and then in long form with 0x10000; the flag
    // is not part of the stored key, so the second value overwrites the first.
    put32(b, nv::FIELD_U32 | nv::FIELD_SHORT_FORM | 1);
    b.push_back(1);
    put32(b, nv::FIELD_U32 | 1);
    put32(b, 0x10000);
    put32(b, nv::FIELD_U32_ARRAY | 2);
    put16(b, 1);
    put32(b, 4);
    put32(b, nv::FIELD_U32_ARRAY | 2);
    put16(b, 2);
    put32(b, 5);
    put32(b, 6);
    // A whole key of a type the reader refuses: it fails only here, after the earlier fields are
    // stored.
    put32(b, 0x78000000);
    message m;
    EXPECT_FALSE(readInto(m, b));
    EXPECT_EQ(0x10000u, m.getU32(nv::FIELD_U32 | 1, 0));
    EXPECT_EQ(2u, m.u32ArraySize(nv::FIELD_U32_ARRAY | 2)) << "a repeated array replaces the earlier one";
}

TEST(M2Reader, ManyFieldsKeepListOrderAndLaterValuesWin)
{
    Bytes b = m2();
    // The two types alternate on the wire, yet keys() groups them by type, 40 u64 keys ahead of 40
    // string arrays.
    for (uint32_t i = 0; i < 40; ++i) {
        put32(b, nv::FIELD_U64 | i);
        put32(b, i);
        put32(b, 0);
        put32(b, nv::FIELD_STRING_ARRAY | i);
        put16(b, 1);
        put16(b, 1);
        b.push_back(static_cast<unsigned char>('a' + i % 26));
    }
    // Neither repeat adds a field, so the count stays 80, and the rewritten u64 key 3 does not
    // move to the front of the list. The count of 0 empties array 5 without removing it.
    put32(b, nv::FIELD_U64 | 3);
    put32(b, 333);
    put32(b, 0);
    put32(b, nv::FIELD_STRING_ARRAY | 5);
    put16(b, 0);
    message m;
    ASSERT_TRUE(readInto(m, b));
    EXPECT_EQ(80u, m.fieldCount());
    EXPECT_EQ(333u, m.getU64(nv::FIELD_U64 | 3, 0));
    EXPECT_EQ(0u, m.stringArraySize(nv::FIELD_STRING_ARRAY | 5));
    vector<uint32_t> keys = m.keys();
    EXPECT_EQ(nv::FIELD_U64 | 39, keys[0]) << "newest first";
    EXPECT_EQ(nv::FIELD_U64 | 0, keys[39]);
    EXPECT_EQ(nv::FIELD_STRING_ARRAY | 39, keys[40]);
}

TEST(M2Reader, ReadingAddsToWhatTheMessageHolds)
{
    message m;
    m.setU32(nv::FIELD_U32 | 9, 9);
    message shared(m);
    ASSERT_TRUE(readInto(m, flat(workedExample())));
    EXPECT_EQ(6u, m.fieldCount());
    EXPECT_EQ(1u, shared.fieldCount()) << "reading detaches a shared body first";
}

TEST(LegacyReader, FieldsOfEveryKind)
{
    Bytes b;
    // The legacy form opens with the number of fields, which lets the reader stop there and ignore
    // the two bytes at the end.
    put16(b, 7);
    // A nine-byte head: type, id, element count, and two more bytes that these tests fill with
    // 0xFFFF or 0, read with success either way. A count of 1 makes a single field, while 0 or 2
    // makes an array.
    auto head = [&](uint32_t type, uint32_t id, uint32_t count) {
        b.push_back(static_cast<unsigned char>(type));
        put32(b, id);
        put16(b, count);
        put16(b, 0xFFFF);
    };
    head(1, 0x01000007, 1); // bool, namespace 0xfe
    b.push_back(2);
    head(2, 0x03000003, 1); // u32, namespace 0xff
    put32(b, 2);
    // Bits 24-27 give the code 2, which maps to namespace 0xfd, and the low 16 bits give 0x0010,
    // so the key is 0x20fd0010.
    head(3, 0xF2AB0010, 1); // string, namespace 0xfd; bits 16-23 and 28-31 unread
    // The length of 4 includes the closing zero, which is dropped, leaving a length of 3; the
    // array element below has no such zero and keeps both bytes.
    put16(b, 4);
    b.insert(b.end(), {'a', 'b', 'c', 0});
    head(3, 0x00000011, 2); // string array, namespace 0
    put16(b, 2);
    b.insert(b.end(), {'x', 'y'});
    put16(b, 0);
    head(2, 0x03000001, 0); // empty u32 array
    head(4, 0x05000012, 1); // raw; namespace code 5 means namespace 0
    put16(b, 2);
    b.insert(b.end(), {9, 8});
    head(5, 0x01000002, 1); // message kept as its bytes
    put16(b, 2);
    b.insert(b.end(), {0x4d, 0x32});
    b.insert(b.end(), {0xEE, 0xEE}); // not looked at

    message m;
    ASSERT_TRUE(readInto(m, b));
    EXPECT_TRUE(m.getBool(0x00fe0007, false));
    EXPECT_EQ(2u, m.getU32(0x08ff0003, 0));
    EXPECT_EQ(std::string("abc"), m.getString(0x20fd0010, string()).c_str());
    EXPECT_EQ(3u, m.stringValue(0x20fd0010).length());
    ASSERT_EQ(2u, m.stringArraySize(0xa0000011));
    EXPECT_EQ(std::string("xy"), m.stringArray(0xa0000011)[0].c_str());
    EXPECT_EQ(0u, m.stringArray(0xa0000011)[1].length());
    EXPECT_TRUE(m.hasArray(0x88ff0001));
    EXPECT_EQ(0u, m.u32ArraySize(0x88ff0001));
    EXPECT_EQ(2u, m.rawValue(0x30000012).size());
    EXPECT_EQ(2u, m.messageValue(0x28fe0002).size());
    EXPECT_EQ(7u, m.fieldCount());
}

TEST(LegacyReader, EmptySingleStringAndFaults)
{
    Bytes empty;
    put16(empty, 1);
    empty.push_back(3);
    put32(empty, 0x01000009);
    put16(empty, 1);
    put16(empty, 0);
    // Length 0 with not even a closing zero still makes a present, empty string.
    put16(empty, 0);
    message m;
    ASSERT_TRUE(readInto(m, empty));
    EXPECT_TRUE(m.hasField(0x20fe0009));
    EXPECT_EQ(0u, m.stringValue(0x20fe0009).length());

    Bytes shortHead;
    put16(shortHead, 1);
    shortHead.insert(shortHead.end(), 8, 1);
    Bytes badType;
    put16(badType, 1);
    badType.push_back(6);
    badType.insert(badType.end(), 8, 0);
    Bytes cutPayload;
    put16(cutPayload, 1);
    cutPayload.push_back(2);
    put32(cutPayload, 1);
    put16(cutPayload, 3);
    put16(cutPayload, 0);
    put32(cutPayload, 1);
    Bytes tooFew;
    put16(tooFew, 3);
    for (const Bytes& b : {shortHead, badType, cutPayload, tooFew}) {
        message f;
        EXPECT_FALSE(readInto(f, b));
    }
    message none;
    // A count of 0 is a valid legacy message without fields.
    EXPECT_TRUE(readInto(none, Bytes{0, 0}));
    EXPECT_EQ(0u, none.fieldCount());
}

// A legacy array cut short keeps the elements read before the cut, element by
// element, and the fields before it; only the current form checks a whole
// array before reading any of it.
TEST(LegacyReader, TruncatedArrayKeepsTheElementsReadBeforeTheCut)
{
    struct Case {
        const char* what;
        uint32_t type;
        uint32_t elementBytes; // whole elements written before the cut
        uint32_t kept;
    };
    // String and raw elements take three bytes each, a two-byte length and one byte of data, so 2
    // * 3 + 1 ends inside the third length.
    const Case cases[] = {
        {"bool array, 3 of 5", 1, 3, 3},
        {"u32 array, 2 and a half of 5", 2, 10, 2},
        {"u32 array, none of 5", 2, 0, 0},
        {"string array, 1 and a length of 5", 3, 3 + 2, 1},
        {"raw array, 2 and half a length of 5", 4, 2 * 3 + 1, 2},
        {"raw array, 2 and a length without its byte of 5", 4, 2 * 3 + 2, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Bytes b;
        put16(b, 2);
        b.push_back(2); // a whole u32 field first
        put32(b, 0x00000001);
        put16(b, 1);
        put16(b, 0);
        put32(b, 77);
        b.push_back(static_cast<unsigned char>(c.type));
        put32(b, 0x00000002);
        put16(b, 5);
        put16(b, 0);
        const size_t cut = b.size() + c.elementBytes;
        // Whole elements are written until the cut is reached or passed, then resize() trims the
        // excess: for 10 bytes of u32 the loop writes 12 and the trim leaves two values and a
        // half.
        for (uint32_t i = 0; b.size() < cut; ++i) {
            switch (c.type) {
            case 1: b.push_back(static_cast<unsigned char>(i & 1)); break;
            case 2: put32(b, 1000 + i); break;
            default: // 2-byte length 1, one byte; the last may be cut anywhere
                put16(b, 1);
                b.push_back(static_cast<unsigned char>('a' + i));
                break;
            }
        }
        b.resize(cut);
        message m;
        EXPECT_FALSE(readInto(m, b));
        EXPECT_EQ(77u, m.getU32(0x08000001, 0));
        switch (c.type) {
        case 1:
            ASSERT_EQ(c.kept, m.boolArray(0x80000002).size());
            EXPECT_FALSE(m.boolArray(0x80000002)[0]);
            EXPECT_TRUE(m.boolArray(0x80000002)[1]);
            break;
        case 2:
            ASSERT_EQ(c.kept, m.u32ArraySize(0x88000002));
            // Element 1 exists only if something was kept; the case with no elements stops at the
            // size.
            if (c.kept) {
                EXPECT_EQ(1001u, m.u32Array(0x88000002)[1]);
            }
            break;
        case 3:
            ASSERT_EQ(c.kept, m.stringArraySize(0xa0000002));
            EXPECT_EQ(std::string("a"), m.stringArray(0xa0000002)[0].c_str());
            break;
        default:
            ASSERT_EQ(c.kept, m.rawArray(0xb0000002).size());
            EXPECT_EQ('b', m.rawArray(0xb0000002)[1][0]);
            break;
        }
    }
}
