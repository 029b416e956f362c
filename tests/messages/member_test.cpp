// Member values: the byte form of every member type, composite pairs, type
// reference counts, descriptor id letters and the small helpers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

#include "foundation/member.h"
#include "foundation/member_access.h"
#include "foundation/member_sort.h"

namespace {

// These two convert by length and not up to a terminator, since most byte forms below contain zero
// bytes.
std::string bytes(const string& s) { return std::string(s.data(), s.length()); }
string str(const std::string& s) { return string(s.data(), static_cast<uint32_t>(s.size())); }

// Gives the members real offsets to point at, with a field for each of the value types tested
// below.
struct Record {
    uint32_t number;
    string text;
    vector<unsigned char> raw;
    vector<uint32_t> ids;
    vector<uint64_t> big;
    NumberPair pair;
    uint16_t small;
};

} // namespace

TEST(MemberTypes, GenericTypesAreMadeOncePerSize)
{
    // Compares pointers, not contents: asking twice for a size must return the same object,
    // because types are told apart by address.
    EXPECT_EQ(mbr_type_generic(4), mbr_type_generic(4));
    EXPECT_EQ(mbr_type_generic(31), mbr_type_generic(31));
    EXPECT_EQ(mbr_type_generic(32), mbr_type_generic(32));
    EXPECT_EQ(mbr_type_generic(40), mbr_type_generic(40));
    EXPECT_NE(mbr_type_generic(32), mbr_type_generic(40));
    EXPECT_EQ(40u, mbr_type_generic(40)->size);
    EXPECT_EQ(0u, mbr_type_generic(0)->size);
}

TEST(MemberTypes, GenericBytesNeedTheExactLength)
{
    member_type* t = mbr_type_generic(4);
    // Stored low byte first, this is 01 02 03 04 in memory; the expected bytes here and below rely
    // on a little-endian machine.
    uint32_t value = 0x04030201;
    EXPECT_EQ(std::string("\x01\x02\x03\x04"), bytes(t->toBytes(t, &value)));
    // One byte too few and one too many: both must leave the value untouched instead of filling a
    // part of it.
    for (const char* wrong : {"\x09\x09\x09", "\x09\x09\x09\x09\x09"}) {
        t->fromBytes(t, &value, string(wrong));
        EXPECT_EQ(0x04030201u, value) << strlen(wrong) << " bytes";
    }
    t->fromBytes(t, &value, string("\xaa\xbb\xcc\xdd"));
    EXPECT_EQ(0xddccbbaau, value);
}

TEST(MemberTypes, ByteFormsRoundTrip)
{
    Record r{};
    // The zero in the middle shows that the string's length decides, not a terminator.
    r.text = string("abc\0def", 7);
    r.raw = vector<unsigned char>(3, 0xee);
    r.ids.add(1);
    r.ids.add(0x01020304);
    r.big.add(0x1122334455667788ull);
    r.pair = NumberPair{1, 2};

    struct Case {
        member_type* type;
        void* value;
        std::string form;
    };
    // The pair's form is a two-byte length, 4, then the first number, then the second without a
    // length of its own.
    const Case cases[] = {
        {&mbr_type_string, &r.text, std::string("abc\0def", 7)},
        {&mbr_type_Raw, &r.raw, "\xee\xee\xee"},
        {&mbr_type_Array, &r.ids, std::string("\x01\0\0\0\x04\x03\x02\x01", 8)},
        {&mbr_type_BigArray, &r.big, "\x88\x77\x66\x55\x44\x33\x22\x11"},
        {&mbr_type_NumberPair, &r.pair, std::string("\x04\0\x01\0\0\0\x02\0\0\0", 10)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.form, bytes(c.type->toBytes(c.type, c.value)));
        Record back{};
        // The same field in the other record: the value's distance from the start of r, added to
        // the start of back. So one loop serves rows of different types.
        void* target = reinterpret_cast<unsigned char*>(&back) +
                       (static_cast<unsigned char*>(c.value) - reinterpret_cast<unsigned char*>(&r));
        c.type->fromBytes(c.type, target, str(c.form));
        // Turning the value into bytes again compares all the types in one way, without an
        // equality test for each.
        EXPECT_EQ(c.form, bytes(c.type->toBytes(c.type, target)));
    }
}

TEST(MemberTypes, ArraysTakeWholeElementsOnly)
{
    vector<uint32_t> v(5, 7);
    // Ten bytes are two numbers and two bytes over, which are dropped. The five old elements must
    // be gone, not added to. In the same way 15 bytes make one 64-bit number below.
    mbr_type_Array.fromBytes(&mbr_type_Array, &v, string("\x01\0\0\0\x02\0\0\0\x03\x03", 10));
    ASSERT_EQ(2u, v.size());
    EXPECT_EQ(1u, v[0]);
    EXPECT_EQ(2u, v[1]);
    vector<uint64_t> w;
    mbr_type_BigArray.fromBytes(&mbr_type_BigArray, &w, string(15, '\x01'));
    EXPECT_EQ(1u, w.size());
}

TEST(MemberTypes, NumberPairPartsShorterThanFourBytesKeepTheirNumber)
{
    struct Case {
        std::string form;
        uint32_t first, second;
    };
    // The pair starts as 11 and 22, so a part that was too short shows as its old number. In the
    // third row the length 2 gives the first part just two bytes, so 11 stays, and the four bytes
    // after it set the second to 6.
    const Case cases[] = {
        {std::string("\x04\0\x05\0\0\0\x06\0\0\0", 10), 5, 6},
        {std::string("\x04\0\x05\0\0\0\x06", 7), 5, 22},
        {std::string("\x02\0\x05\0\x06\0\0\0", 8), 11, 6},
        {std::string("\x01", 1), 11, 22},
        {std::string(""), 11, 22},
        // A length past the end: the whole string is the first part.
        {std::string("\x09\0\x05\0", 4), 0x00050009, 22},
    };
    for (const Case& c : cases) {
        NumberPair p{11, 22};
        mbr_type_NumberPair.fromBytes(&mbr_type_NumberPair, &p, str(c.form));
        EXPECT_EQ(c.first, p.first) << c.form.size();
        EXPECT_EQ(c.second, p.second) << c.form.size();
    }
}

TEST(MemberPairs, FramingAndSplitting)
{
    // The first part alone carries a length, two bytes with the low one first; the second runs to
    // the end of the string.
    EXPECT_EQ(std::string("\x02\0ab", 4) + "cd", bytes(framePair(string("ab"), string("cd"))));
    struct Case {
        std::string in, a, b;
    };
    // A length that reaches past the end, or a string too short to hold one, puts the whole input
    // into the first part and leaves the second empty. "\x05\0abc" promises five bytes but has
    // three, so all five bytes of input come back as a.
    const Case cases[] = {
        {std::string("\x02\0abcd", 6), "ab", "cd"},
        {std::string("\x00\0cd", 4), "", "cd"},
        {std::string("\x05\0abc", 5), std::string("\x05\0abc", 5), ""},
        {std::string("\x00\0", 2), "", ""},
        {std::string("\x01\0", 2), std::string("\x01\0", 2), ""},
        {std::string("\x01", 1), "\x01", ""},
    };
    for (const Case& c : cases) {
        string a, b;
        splitPair(str(c.in), a, b);
        EXPECT_EQ(c.a, bytes(a));
        EXPECT_EQ(c.b, bytes(b));
    }
}

TEST(MemberPairs, CompositeMembersFrameTheirPartsAndReleaseThem)
{
    Record r{};
    member number, text, small;
    init<uint32_t>(number, offsetof(Record, number));
    init<string>(text, offsetof(Record, text));
    init<uint16_t>(small, offsetof(Record, small));
    // Read after init, so that the reference held by the member text is already in the count and
    // the difference shows what the composite adds.
    uint32_t textRefs = mbr_type_string.refs;

    // Built from offsets and types, not values, so the record can be filled afterwards and toBytes
    // gets the address of the whole record.
    member triple = memberTriple(number, text, small);
    EXPECT_EQ(textRefs + 1, mbr_type_string.refs);
    r.number = 0x01020304;
    r.text = string("xy");
    r.small = 0x0506;
    std::string form = bytes(triple.type->toBytes(triple.type, &r));
    // A triple is a pair within a pair: text and small are framed first, and that result follows
    // the framed number. small comes last and has no length.
    std::string inner = std::string("\x02\0xy", 4) + "\x06\x05";
    EXPECT_EQ(std::string("\x04\0\x04\x03\x02\x01", 6) + inner, form);

    Record back{};
    triple.type->fromBytes(triple.type, &back, str(form));
    EXPECT_EQ(0x01020304u, back.number);
    EXPECT_STREQ("xy", back.text.c_str());
    EXPECT_EQ(0x0506, back.small);

    // Releases the composite's own references; number, text and small still hold theirs and are
    // destroyed separately.
    destroy(triple);
    EXPECT_EQ(textRefs, mbr_type_string.refs) << "the composite gave its members up";
    destroy(number);
    destroy(text);
    destroy(small);
}

TEST(Members, InitAssignDestroyAndRebase)
{
    member a, b;
    init(a);
    EXPECT_EQ(nullptr, a.type);
    uint32_t refs = mbr_type_Raw.refs;
    init(b, 24, &mbr_type_Raw);
    EXPECT_EQ(refs + 1, mbr_type_Raw.refs);
    // An assignment that released the old type before taking the new one could lose the type here.
    assign(b, b);
    EXPECT_EQ(refs + 1, mbr_type_Raw.refs) << "self-assignment keeps the type";
    assign(a, b);
    EXPECT_EQ(refs + 2, mbr_type_Raw.refs);
    // Subtracts the base from the offset, 24 - 16 = 8. The result holds a reference of its own,
    // which is why three members are destroyed below.
    member c = b.rebase(16);
    EXPECT_EQ(8u, c.offset);
    EXPECT_EQ(&mbr_type_Raw, c.type);
    destroy(a);
    destroy(b);
    destroy(c);
    EXPECT_EQ(refs, mbr_type_Raw.refs);

    // A composite type held only by members goes when the last one does.
    member x, y;
    init<uint32_t>(x, 0);
    init<uint32_t>(y, 4);
    member pair = memberPair(x, y);
    member copy;
    init(copy, pair);
    // One reference from pair and one from copy. After the last destroy the type may be gone, so
    // its count isn't read again.
    EXPECT_EQ(2u, pair.type->refs);
    destroy(pair);
    EXPECT_EQ(1u, copy.type->refs);
    destroy(copy);
    destroy(x);
    destroy(y);
}

TEST(Members, TypedPointersMatchOnlyTheirType)
{
    Record r{};
    member m;
    init<vector<uint32_t>>(m, offsetof(Record, ids));
    // The address is the record's start plus the member's offset, given out when the member's type
    // is exactly the one asked for; otherwise the result is null.
    EXPECT_EQ(&r.ids, memberPtr<vector<uint32_t>>(&r, m));
    EXPECT_EQ(nullptr, memberPtr<vector<uint64_t>>(&r, m));
    EXPECT_EQ(nullptr, memberPtr<string>(&r, m));
    // m is used again, and init on a member that still held a type would leave that reference
    // counted.
    destroy(m);
    init<NumberPair>(m, offsetof(Record, pair));
    EXPECT_EQ(&r.pair, memberPtr<NumberPair>(&r, m));
    EXPECT_EQ(nullptr, memberPtr<uint64_t>(&r, m)) << "a generic type of the same size is another type";
    destroy(m);
    member none;
    init(none);
    EXPECT_EQ(nullptr, memberPtr<uint32_t>(&r, none));

    vector<uint32_t> ids(3, 9);
    toArrayMember(ids, string("\x07\0\0\0", 4));
    ASSERT_EQ(1u, ids.size());
    EXPECT_EQ(7u, ids[0]);
    vector<uint32_t> fallback(2, 5);
    // A null string selects the fallback, whose two elements replace the one left from the call
    // above.
    toArrayMember(ids, nullptr, fallback);
    EXPECT_EQ(fallback, ids);
}

TEST(Helpers, LookupIndexAndShellSort)
{
    vector<uint32_t> v;
    v.add(4);
    v.add(0xFFFFFFFF);
    // Index 1 holds 0xFFFFFFFF and index 2 lies past the end; both must give -1.
    EXPECT_EQ(4, lookupIndex(v, 0, -1));
    EXPECT_EQ(-1, lookupIndex(v, 1, -1));
    EXPECT_EQ(-1, lookupIndex(v, 2, -1));

    std::vector<uint32_t> none;
    // An empty range, whose pointers may be null, must be left alone.
    shellSort(none.data(), none.data(), lessU32);
    std::vector<uint32_t> one{3};
    shellSort(one.data(), one.data() + 1, lessU32);
    EXPECT_EQ(std::vector<uint32_t>{3}, one);
    std::vector<uint32_t> small{5, 3, 5, 1};
    shellSort(small.data(), small.data() + small.size(), lessU32);
    EXPECT_EQ((std::vector<uint32_t>{1, 3, 5, 5}), small);

    // Unsigned order, across several gaps.
    std::vector<uint32_t> many;
    // A fixed start value makes the same 2000 numbers on each run. Many lie above 0x7FFFFFFF, so a
    // signed comparison would put them first and differ from std::sort.
    uint32_t x = 12345;
    for (int i = 0; i < 2000; ++i)
        many.push_back(x = x * 1103515245u + 12345u);
    std::vector<uint32_t> sorted = many;
    std::sort(sorted.begin(), sorted.end());
    shellSort(many.data(), many.data() + many.size(), lessU32);
    EXPECT_EQ(sorted, many);

    struct Row {
        uint32_t key;
        const char* tag;
    };
    // The tags show that whole elements move with their keys, and that the order comes from the
    // comparison passed in.
    Row rows[] = {{3, "c"}, {1, "a"}, {2, "b"}};
    shellSort(rows, rows + 3, [](const Row& a, const Row& b) { return a.key < b.key; });
    EXPECT_STREQ("a", rows[0].tag);
    EXPECT_STREQ("c", rows[2].tag);
}
