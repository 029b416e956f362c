// Field packers: one table per family for unpack (field present, absent or of
// another type), pack, has and unset, and the rules of the paired, list and
// address-info packers.
#include <functional>
#include <string.h>

#include <gtest/gtest.h>

#include "api/packer/shared_field.h"
#include "tests/objects/field_fixture.h"

namespace {

// Runs the field packers against small messages and records. A case builds a FieldRecord, asks a
// fld factory for a packer over one member, fills an nv::message, and then compares the record
// after unpack or the message after pack. A packer knows its member by byte offset, so the
// record's address is handed in again with unpack and pack. Message keys carry the value's type in
// their top bits, so one id under two types names two separate fields, and many cases lean on
// that. The later tests look at how equal packers are shared and counted, and at list packers with
// their enable flags.
const uint32_t ID = 0x10;
const uint32_t ID2 = 0x11;
const uint32_t EN = 0x12;

// A case stores a way to make the packer, not a packer, because the member's offset is worked out
// from a live record. The loops call it once they have a fresh FieldRecord.
typedef std::function<IField*(FieldRecord&)> MakeField;
// Writes the fields a case wants into an empty message. A Fill that does nothing stands for the
// absent field.
typedef std::function<void(nv::message&)> Fill;

// ---- boolean members -------------------------------------------------------

struct FlagCase {
    const char* what;
    MakeField make;
    Fill fill;
    // Where a case expects a change, before and after differ, so a packer that did nothing would
    // fail. Where the member must be kept they are equal, and both are 1, so a packer that cleared
    // the member would fail.
    uint8_t before;
    uint8_t after;
};

// Runs one table over seven ways to read a one-byte flag. Apart from the optional bool, a missing
// field or one of another type leaves the member as it was; the optional bool reads a missing
// field as false.
TEST(BoolFields, Unpack)
{
    auto boolId = [](FieldRecord& r) { return fldBool(memberOf(r, r.flag), nv::bool_id(ID)); };
    // Reads a number as a truth value: 5 is stored as 1, not as 5, and 0 as 0.
    auto boolU32 = [](FieldRecord& r) { return fldBool(memberOf(r, r.flag), nv::u32_id(ID)); };
    auto inv = [](FieldRecord& r) { return fldInvBool(memberOf(r, r.flag), nv::bool_id(ID)); };
    auto opt = [](FieldRecord& r) { return fldOptBool(memberOf(r, r.flag), nv::bool_id(ID)); };
    // Looks at the bits of mask 4 only. The word 0x5 holds 4 and 1, so the flag turns on; 0x1
    // lacks 4, so it turns off although the word is not zero.
    auto flag4 = [](FieldRecord& r) { return fldFlag(memberOf(r, r.flag), nv::u32_id(ID), 4); };
    auto invFlag4 = [](FieldRecord& r) { return fldInvFlag(memberOf(r, r.flag), nv::u32_id(ID), 4); };
    // True only for the exact value 3; 2 turns the flag off, though it shares a bit with 3.
    auto equals3 = [](FieldRecord& r) { return fldEquals(memberOf(r, r.flag), nv::u32_id(ID), 3); };
    Fill none = [](nv::message&) {};
    auto b = [](bool v) { return Fill([v](nv::message& m) { m.set(nv::bool_id(ID), v); }); };
    // Uses the same id as the bool filler above, but the u32 type moves the key from 0x00000010 to
    // 0x08000010. That is how the cases with another type's key send a field that the packer must
    // not see.
    auto u = [](uint32_t v) { return Fill([v](nv::message& m) { m.set(nv::u32_id(ID), v); }); };

    const FlagCase cases[] = {
        {"bool true", boolId, b(true), 0, 1},
        {"bool false", boolId, b(false), 1, 0},
        {"bool absent keeps true", boolId, none, 1, 1},
        {"bool under a u32 key keeps", boolId, u(0), 1, 1},
        {"u32 bool nonzero", boolU32, u(5), 0, 1},
        {"u32 bool zero", boolU32, u(0), 1, 0},
        {"u32 bool absent keeps", boolU32, none, 1, 1},
        {"u32 bool under a bool key keeps", boolU32, b(false), 1, 1},
        {"inverted true", inv, b(true), 1, 0},
        {"inverted absent keeps", inv, none, 1, 1},
        {"optional absent turns false", opt, none, 1, 0},
        {"optional true", opt, b(true), 0, 1},
        {"flag set", flag4, u(0x5), 0, 1},
        {"flag clear", flag4, u(0x1), 1, 0},
        {"flag absent keeps", flag4, none, 1, 1},
        {"inverted flag set", invFlag4, u(0x5), 1, 0},
        {"inverted flag clear", invFlag4, u(0x1), 0, 1},
        {"equals value", equals3, u(3), 0, 1},
        {"equals other value", equals3, u(2), 1, 0},
        {"equals absent keeps", equals3, none, 1, 1},
    };
    for (const FlagCase& c : cases) {
        FieldRecord r;
        FieldUnderTest f(c.make(r));
        nv::message msg;
        c.fill(msg);
        // The start value is set after the packer is made, which is fine because the packer holds
        // the member's offset and not its value.
        r.flag = c.before;
        f->unpack(msg, &r);
        EXPECT_EQ(c.after, r.flag) << c.what;
    }
}

// Several flags can live in one u32 word, so packing a flag has to merge its bit into what the
// message already holds. A packer that wrote the whole word would erase its neighbour's bit, while
// the equals packer does own the whole value.
TEST(BoolFields, PackAndTheSharedFlagWord)
{
    FieldRecord r;
    FieldUnderTest one(fldFlag(memberOf(r, r.flag), nv::u32_id(ID), 0x1));
    FieldUnderTest four(fldFlag(memberOf(r, r.flag2), nv::u32_id(ID), 0x4));
    const struct {
        uint8_t a, b;
        uint32_t word;
    } words[] = {{1, 1, 0x5}, {0, 1, 0x4}, {1, 0, 0x1}, {0, 0, 0}};
    for (const auto& w : words) {
        r.flag = w.a;
        r.flag2 = w.b;
        nv::message msg;
        one->pack(msg, &r);
        // The second pack finds the word the first one left. With both flags on, 0x1 is already
        // there and 0x4 joins it to give 0x5.
        four->pack(msg, &r);
        // The default 0xdead would show up if the key were missing, so the last row also proves
        // that two cleared flags still send a word of 0.
        EXPECT_EQ(w.word, msg.getU32(nv::u32_id(ID).key(), 0xdead));
    }
    nv::message both;
    both.set(nv::u32_id(ID), 0x5);
    r.flag = r.flag2 = 0;
    one->unpack(both, &r);
    four->unpack(both, &r);
    EXPECT_EQ(1, r.flag);
    EXPECT_EQ(1, r.flag2);

    // An inverted flag sets its bit when the member is 0. Here 0x2 is added to the 0x8 already in
    // the message, which gives 0xA and shows that foreign bits survive this form too.
    FieldUnderTest inv(fldInvFlag(memberOf(r, r.flag), nv::u32_id(ID), 0x2));
    nv::message pre;
    pre.set(nv::u32_id(ID), 0x8);
    r.flag = 0;
    inv->pack(pre, &r);
    EXPECT_EQ(0xAu, pre.getU32(nv::u32_id(ID).key(), 0));

    // Unlike the flags, this packer replaces the whole word: 7 becomes 0 for a false member and 3
    // for a true one. The default of 9 tells a written 0 from a missing key.
    FieldUnderTest eq(fldEquals(memberOf(r, r.flag), nv::u32_id(ID), 3));
    nv::message overwritten;
    overwritten.set(nv::u32_id(ID), 7);
    r.flag = 0;
    eq->pack(overwritten, &r);
    EXPECT_EQ(0u, overwritten.getU32(nv::u32_id(ID).key(), 9));
    r.flag = 1;
    eq->pack(overwritten, &r);
    EXPECT_EQ(3u, overwritten.getU32(nv::u32_id(ID).key(), 9));
}

// An optional bool has no false on the wire: false is sent by listing the key among the unset
// ones. The id 0x0C000010 loses its type bits and becomes the bool key 0x04000010, which is also
// the form the unset list must use.
TEST(BoolFields, OptionalBoolTravelsFalseAsUnset)
{
    FieldRecord r;
    FieldUnderTest f(fldOptBool(memberOf(r, r.flag), nv::bool_id(0x0C000010)));
    nv::message msg;
    r.flag = 0;
    f->pack(msg, &r);
    EXPECT_FALSE(msg.hasBool(0x04000010));
    EXPECT_EQ(std::vector<uint32_t>{0x04000010}, unsetKeys(msg));

    r.flag = 1;
    nv::message on;
    f->pack(on, &r);
    EXPECT_TRUE(on.getBool(0x04000010, false));
    EXPECT_TRUE(f->has(on));
    // A false that does arrive as a field counts as not present, in line with the packing above,
    // where false and absent mean the same.
    nv::message falseField;
    falseField.setBool(0x04000010, false);
    EXPECT_FALSE(f->has(falseField));
}

// ---- numbers ----------------------------------------------------------------

struct NumberCase {
    const char* what;
    MakeField make;
    Fill fill;
    uint32_t before;
    uint32_t after;
};

// Covers plain, scaled and bool-fed reads into a 32-bit member. No value is reserved as a marker
// for "missing": all ones is read like another number, and only a missing key keeps the member.
TEST(NumberFields, Unpack)
{
    auto plain = [](FieldRecord& r) { return fldNumber(memberOf(r, r.number), nv::u32_id(ID)); };
    // Feeds a 32-bit member from a bool key. Here absence is not a plain "keep": a nonzero member
    // is normalised, so 9 becomes 1, while 0 stays 0.
    auto asBool = [](FieldRecord& r) { return fldNumber(memberOf(r, r.number), nv::bool_id(ID)); };
    // Unpack multiplies by the factor, so 5 is stored as 5000. The product wraps at 32 bits:
    // 0x80000000 times 1000 is a multiple of 2^32 and leaves 0, and all ones times 1000 leaves
    // 0xFFFFFC18.
    auto scaled = [](FieldRecord& r) { return fldNumber(memberOf(r, r.number), nv::u32_id(ID), 1000); };
    // A factor of 0 must act as 1. Taken literally it would turn reads into 0 and make packing
    // divide by zero.
    auto unscaled = [](FieldRecord& r) { return fldNumber(memberOf(r, r.number), nv::u32_id(ID), 0); };
    Fill none = [](nv::message&) {};
    auto u = [](uint32_t v) { return Fill([v](nv::message& m) { m.set(nv::u32_id(ID), v); }); };
    auto b = [](bool v) { return Fill([v](nv::message& m) { m.set(nv::bool_id(ID), v); }); };

    const NumberCase cases[] = {
        {"u32", plain, u(77), 0, 77},
        {"u32 absent keeps", plain, none, 9, 9},
        {"u32 0", plain, u(0), 9, 0},
        {"u32 all ones", plain, u(0xFFFFFFFFu), 9, 0xFFFFFFFFu},
        {"u32 all ones scaled", scaled, u(0xFFFFFFFFu), 9, 0xFFFFFFFFu * 1000u},
        {"u32 under a bool key keeps", plain, b(true), 9, 9},
        {"bool true", asBool, b(true), 0, 1},
        {"bool false", asBool, b(false), 9, 0},
        {"bool absent makes nonzero 1", asBool, none, 9, 1},
        {"bool absent keeps 0", asBool, none, 0, 0},
        {"scaled", scaled, u(5), 0, 5000},
        {"scaled wraps", scaled, u(0x80000000u), 0, 0},
        {"scaled absent keeps", scaled, none, 4, 4},
        {"factor 0 reads unscaled", unscaled, u(5), 0, 5},
    };
    for (const NumberCase& c : cases) {
        FieldRecord r;
        FieldUnderTest f(c.make(r));
        nv::message msg;
        c.fill(msg);
        r.number = c.before;
        f->unpack(msg, &r);
        EXPECT_EQ(c.after, r.number) << c.what;
    }
}

// Packing divides by the factor and drops the remainder: 5999 / 1000 sends 5, so a value that is
// no multiple of the factor does not survive a round trip. The factor 0 packer sends 5999 as it
// is.
TEST(NumberFields, PackScalesAndNeverDividesByZero)
{
    FieldRecord r;
    r.number = 5999;
    FieldUnderTest scaled(fldNumber(memberOf(r, r.number), nv::u32_id(ID), 1000));
    FieldUnderTest unscaled(fldNumber(memberOf(r, r.number), nv::u32_id(ID2), 0));
    FieldUnderTest asBool(fldNumber(memberOf(r, r.number), nv::bool_id(ID)));
    nv::message msg;
    scaled->pack(msg, &r);
    unscaled->pack(msg, &r);
    // Uses the same id as the scaled packer. The two fields stand side by side in the message
    // because their types give them different keys.
    asBool->pack(msg, &r);
    EXPECT_EQ(5u, msg.getU32(nv::u32_id(ID).key(), 0));
    EXPECT_EQ(5999u, msg.getU32(nv::u32_id(ID2).key(), 0));
    EXPECT_TRUE(msg.getBool(nv::bool_id(ID).key(), false));
}

// Checks 64-bit members stored alone and as the first element of an array. The value 0x123456789
// needs more than 32 bits, so a read cut to a u32 would be noticed.
TEST(NumberFields, BigNumbers)
{
    FieldRecord r;
    FieldUnderTest big(fldBigNumber(memberOf(r, r.big), nv::u64_id(ID)));
    FieldUnderTest inArray(fldBigNumberInArray(memberOf(r, r.big), nv::u64_array_id(ID2)));
    nv::message msg;
    msg.set(nv::u64_id(ID), 0x123456789ull);
    big->unpack(msg, &r);
    EXPECT_EQ(0x123456789ull, r.big);

    // An array without elements has no first value to take. It therefore counts as absent: the
    // member keeps its value and has answers false, even though the key is in the message.
    nv::message empty;
    empty.set(nv::u64_array_id(ID2), vector<uint64_t>());
    inArray->unpack(empty, &r);
    EXPECT_EQ(0x123456789ull, r.big);
    EXPECT_FALSE(inArray->has(empty));

    // Of several elements only the first is read, so 7 is stored and 8 is ignored. Packing writes
    // an array of exactly one element, so the rest of a longer array is not sent back.
    vector<uint64_t> two;
    two.add(7);
    two.add(8);
    nv::message withArray;
    withArray.set(nv::u64_array_id(ID2), two);
    inArray->unpack(withArray, &r);
    EXPECT_EQ(7u, r.big);
    nv::message out;
    inArray->pack(out, &r);
    EXPECT_EQ(1u, out.u64ArraySize(nv::u64_array_id(ID2).key()));

    // Every value is read, all ones too; an absent one, or one under
    // another type's key, keeps the record's.
    nv::message allOnes;
    allOnes.set(nv::u64_id(ID), ~0ull);
    big->unpack(allOnes, &r);
    EXPECT_EQ(~0ull, r.big);
    r.big = 5;
    big->unpack(nv::message(), &r);
    EXPECT_EQ(5u, r.big);
    // The id matches but the u32 key is 0x08000010, while the packer reads 0x10000010, so the
    // member keeps its 5.
    nv::message otherType;
    otherType.set(nv::u32_id(ID), 0xFFFFFFFFu);
    big->unpack(otherType, &r);
    EXPECT_EQ(5u, r.big);
}

// A NumberPair can come from one number, two numbers, two numbers with an enable flag, or an
// array. The forms differ in what they do when the second half is missing, which is what the table
// pins down.
TEST(NumberFields, Pairs)
{
    struct PairCase {
        const char* what;
        MakeField make;
        Fill fill;
        NumberPair after;
    };
    // With no second id the second half is derived as the bitwise complement of the first: 5 gives
    // 0xFFFFFFFA. With a second id that is merely absent from the message, the second half is kept
    // instead.
    auto aOnly = [](FieldRecord& r) { return fldNumberPair(memberOf(r, r.pair), nv::u32_id(ID)); };
    auto ab = [](FieldRecord& r) { return fldNumberPair(memberOf(r, r.pair), nv::u32_id(ID), nv::u32_id(ID2)); };
    // The enable flag decides first: false sets both halves to 0 even though a value for the first
    // is in the message. A missing flag counts as true, so the numbers are then read as usual.
    auto abEnable = [](FieldRecord& r) {
        return fldNumberPair(memberOf(r, r.pair), nv::u32_id(ID), nv::u32_id(ID2), nv::bool_id(EN));
    };
    auto array = [](FieldRecord& r) { return fldNumberPair(memberOf(r, r.pair), nv::u32_array_id(ID)); };
    auto a = [](uint32_t v) { return Fill([v](nv::message& m) { m.set(nv::u32_id(ID), v); }); };
    auto arr = [](std::initializer_list<uint32_t> v) {
        // The values are copied into a vector before the lambda captures them. An initializer_list
        // only refers to its elements, which would be gone by the time the loop calls the Fill.
        vector<uint32_t> values = u32s(v);
        return Fill([values](nv::message& m) { m.set(nv::u32_array_id(ID), values); });
    };
    const PairCase cases[] = {
        {"a alone gives the complement", aOnly, a(5), {5, 0xFFFFFFFAu}},
        {"a and b",
         ab,
         [](nv::message& m) {
             m.set(nv::u32_id(ID), 5);
             m.set(nv::u32_id(ID2), 6);
         },
         {5, 6}},
        {"b absent keeps second", ab, a(5), {5, 2}},
        {"enable false zeroes",
         abEnable,
         [](nv::message& m) {
             m.set(nv::u32_id(ID), 5);
             m.set(nv::bool_id(EN), false);
         },
         {0, 0}},
        {"enable absent counts true", abEnable, a(5), {5, 2}},
        {"array of one", array, arr({7}), {7, 7}},
        {"array of two", array, arr({7, 9}), {7, 9}},
        {"empty array keeps", array, arr({}), {1, 2}},
        {"absent array keeps", array, [](nv::message&) {}, {1, 2}},
    };
    for (const PairCase& c : cases) {
        FieldRecord r;
        // The halves start out different and nonzero, so a kept half is easy to tell from a zeroed
        // or copied one: {5, 2} means that only the first was read.
        r.pair = {1, 2};
        FieldUnderTest f(c.make(r));
        nv::message msg;
        c.fill(msg);
        f->unpack(msg, &r);
        EXPECT_EQ(c.after.first, r.pair.first) << c.what;
        EXPECT_EQ(c.after.second, r.pair.second) << c.what;
    }

    FieldRecord r;
    r.pair = {0, 0};
    // The enable flag is not stored in the record; packing derives it from the pair. {0, 0} sends
    // false and {0, 3} sends true, so a zero first half alone does not switch it off.
    FieldUnderTest f(abEnable(r));
    nv::message out;
    f->pack(out, &r);
    EXPECT_FALSE(out.getBool(nv::bool_id(EN).key(), true));
    r.pair = {0, 3};
    // Packs into the message that already holds the false flag, so the second pack has to replace
    // it. The defaults passed to getBool are the opposite of what is expected, so a missing flag
    // would fail as well.
    f->pack(out, &r);
    EXPECT_TRUE(out.getBool(nv::bool_id(EN).key(), false));
    EXPECT_EQ(3u, out.getU32(nv::u32_id(ID2).key(), 0));
    FieldUnderTest fa(array(r));
    nv::message outArray;
    fa->pack(outArray, &r);
    EXPECT_EQ((std::vector<uint32_t>{0, 3}), stdOf(outArray.u32Array(nv::u32_array_id(ID).key())));
}

// ---- has and unset of every packer ---------------------------------------

struct PresenceCase {
    const char* what;
    MakeField make;
    Fill fill;                       // a message that carries the field
    std::vector<uint32_t> unsetKeys; // what unset lists
};

// For each kind of packer: has is false on an empty message and true once one of its fields is
// there, and unset removes the value fields and lists their keys. Fills use values such as false,
// 0 or an empty array, because presence must not depend on the value.
TEST(FieldPresence, HasAndUnsetListTheFullTypedKeys)
{
    const uint32_t HIGH = 0x0F000010; // type bits in the id are dropped
    // The id without its top five bits, which hold the type: 0x0F000010 becomes 0x07000010. Bool
    // adds nothing to that, while u32 adds 0x08000000, so the same id gives the two different keys
    // in the first two cases.
    const uint32_t K = 0x07000010;
    const PresenceCase cases[] = {
        {"bool",
         [&](FieldRecord& r) { return fldBool(memberOf(r, r.flag), nv::bool_id(HIGH)); },
         [&](nv::message& m) { m.setBool(K, false); },
         {K}},
        {"u32 bool",
         [&](FieldRecord& r) { return fldBool(memberOf(r, r.flag), nv::u32_id(HIGH)); },
         [&](nv::message& m) { m.setU32(K | 0x08000000, 0); },
         {K | 0x08000000}},
        {"flag",
         [&](FieldRecord& r) { return fldFlag(memberOf(r, r.flag), nv::u32_id(ID), 2); },
         [&](nv::message& m) { m.set(nv::u32_id(ID), 0); },
         {0x08000010}},
        {"number",
         [&](FieldRecord& r) { return fldNumber(memberOf(r, r.number), nv::u32_id(ID)); },
         [&](nv::message& m) { m.set(nv::u32_id(ID), 1); },
         {0x08000010}},
        {"big",
         [&](FieldRecord& r) { return fldBigNumber(memberOf(r, r.big), nv::u64_id(ID)); },
         [&](nv::message& m) { m.set(nv::u64_id(ID), 1); },
         {0x10000010}},
        {"pair",
         [&](FieldRecord& r) {
             // An enable id is given, yet unset lists only the two number keys. The flag says how
             // to read the values and is not itself one of them.
             return fldNumberPair(memberOf(r, r.pair), nv::u32_id(ID), nv::u32_id(ID2), nv::bool_id(EN));
         },
         [&](nv::message& m) {
             m.set(nv::u32_id(ID), 1);
             m.set(nv::u32_id(ID2), 1);
         },
         {0x08000010, 0x08000011}},
        {"addr6",
         [&](FieldRecord& r) { return fldAddr6(memberOf(r, r.address), nv::addr6_id(ID)); },
         [&](nv::message& m) { m.set(nv::addr6_id(ID), addr6Of(1)); },
         {0x18000010}},
        {"network6",
         [&](FieldRecord& r) { return fldNetwork6(memberOf(r, r.network), nv::addr6_id(ID), nv::u32_id(ID2)); },
         [&](nv::message& m) { m.set(nv::addr6_id(ID), addr6Of(1)); },
         {0x18000010}},
        {"string",
         [&](FieldRecord& r) { return fldString(memberOf(r, r.text), nv::string_id(ID)); },
         [&](nv::message& m) { m.set(nv::string_id(ID), string("x")); },
         {0x20000010}},
        {"raw",
         [&](FieldRecord& r) { return fldRaw(memberOf(r, r.raw), nv::raw_id(ID)); },
         [&](nv::message& m) { m.set(nv::raw_id(ID), vector<unsigned char>()); },
         {0x30000010}},
        {"raw pair",
         [&](FieldRecord& r) {
             return fldRawPair(memberOf(r, r.rawPair, mbr_type_generic(sizeof(RawPair))), nv::raw_id(ID),
                               nv::raw_id(ID2));
         },
         [&](nv::message& m) { m.set(nv::raw_id(ID2), vector<unsigned char>()); },
         {0x30000010, 0x30000011}},
        {"address info",
         [&](FieldRecord& r) { return fldAddressInfo(memberOf(r, r.info), nv::message_id(ID)); },
         [&](nv::message& m) { m.set(nv::message_id(ID), nv::message()); },
         {0x28000010}},
        {"array",
         [&](FieldRecord& r) { return fldArray(memberOf(r, r.numbers), nv::u32_array_id(ID), nv::bool_id(EN), false); },
         [&](nv::message& m) { m.set(nv::bool_id(EN), true); },
         {0x88000010}},
        {"bool array",
         [&](FieldRecord& r) { return fldBoolArray(memberOf(r, r.numbers), nv::bool_array_id(ID)); },
         [&](nv::message& m) { m.set(nv::bool_array_id(ID), vector<bool>()); },
         {0x80000010}},
        {"range list",
         [&](FieldRecord& r) {
             return fldRangeList(memberOf(r, r.ranges, mbr_type_generic(sizeof(RangeList))), nv::u32_array_id(ID));
         },
         [&](nv::message& m) { m.set(nv::u32_array_id(ID), vector<uint32_t>()); },
         {0x88000010}},
        {"two range arrays",
         [&](FieldRecord& r) {
             return fldRangeList(memberOf(r, r.ranges, mbr_type_generic(sizeof(RangeList))), nv::u32_array_id(ID),
                                 nv::u32_array_id(ID2));
         },
         [&](nv::message& m) { m.set(nv::u32_array_id(ID2), vector<uint32_t>()); },
         {0x88000010, 0x88000011}},
        {"addresses with prefixes",
         [&](FieldRecord& r) {
             // The prefix array alone is enough for has, although unpack fills the list only when
             // both arrays are there. A true has therefore does not promise that unpack will
             // change the record.
             return fldAddr6Array(memberOf(r, r.networks), nv::addr6_array_id(ID), nv::u32_array_id(ID2),
                                  nv::bool_id(EN));
         },
         [&](nv::message& m) { m.set(nv::u32_array_id(ID2), vector<uint32_t>()); },
         {0x98000010, 0x88000011}},
    };
    for (const PresenceCase& c : cases) {
        FieldRecord r;
        FieldUnderTest f(c.make(r));
        nv::message msg;
        EXPECT_FALSE(f->has(msg)) << c.what;
        c.fill(msg);
        EXPECT_TRUE(f->has(msg)) << c.what;
        f->unset(msg);
        EXPECT_EQ(c.unsetKeys, unsetKeys(msg)) << c.what;
        // The unset list is itself a field of the message. It has to go before the remaining keys
        // are walked, or its own key would be taken for a value that unset left behind.
        msg.removeArray(SYS_UNSET_KEY);
        // Only an enable flag, which unset leaves alone, may stay behind.
        for (uint32_t key : stdOf(msg.keys()))
            EXPECT_EQ(nv::bool_id(EN).key(), key) << c.what;
    }
}

// ---- values, strings and bytes ---------------------------------------------

TEST(ValueFields, SetAndGetCopyTheMembersType)
{
    FieldRecord r;
    FieldUnderTest text(fldString(memberOf(r, r.text), nv::string_id(ID)));
    string in("copied");
    // Set and get take a pointer to a value of the member's type and must copy it. Changing the
    // source afterwards shows that the record does not share it with the caller.
    text->set(&r, &in);
    in = "changed";
    EXPECT_STREQ("copied", r.text.c_str());
    string out;
    text->get(&r, &out);
    EXPECT_STREQ("copied", out.c_str());

    // Filters pack a lone value of the member's type, outside any record.
    FieldUnderTest number(fldNumber(memberOf(r, r.number), nv::u32_id(ID)));
    // packValue gets the address of the value itself, whereas pack gets the address of a record.
    // The member's offset must not be added here, since nothing lies behind this lone number.
    uint32_t lone = 9;
    nv::message viaValue;
    number->packValue(viaValue, &lone);
    EXPECT_EQ(9u, viaValue.getU32(nv::u32_id(ID).key(), 0));

    FieldUnderTest numbers(fldArray(memberOf(r, r.numbers), nv::u32_array_id(ID)));
    vector<uint32_t> list = u32s({1, 2, 3});
    numbers->set(&r, &list);
    list.clear();
    EXPECT_EQ((std::vector<uint32_t>{1, 2, 3}), stdOf(r.numbers));
}

// Looks at how text, networks and byte pairs treat empty, absent and half-present fields. Here too
// an absent field keeps what the record holds.
TEST(ValueFields, StringsBytesAndNetworks)
{
    FieldRecord r;
    FieldUnderTest text(fldString(memberOf(r, r.text), nv::string_id(ID)));
    nv::message out;
    text->pack(out, &r);
    EXPECT_TRUE(out.hasField(nv::string_id(ID).key())) << "an empty text is still sent";
    nv::message in;
    in.set(nv::string_id(ID), string("eth1"));
    text->unpack(in, &r);
    EXPECT_STREQ("eth1", r.text.c_str());
    text->unpack(nv::message(), &r);
    EXPECT_STREQ("eth1", r.text.c_str());

    FieldUnderTest net(fldNetwork6(memberOf(r, r.network), nv::addr6_id(ID), nv::u32_id(ID2)));
    nv::message netMsg;
    netMsg.set(nv::addr6_id(ID), addr6Of(9));
    // An all-ones prefix is stored as 0. The record starts with 64, so the result cannot be
    // mistaken for a prefix that was simply kept.
    netMsg.set(nv::u32_id(ID2), 0xFFFFFFFFu);
    r.network.prefix = 64;
    net->unpack(netMsg, &r);
    EXPECT_EQ(addr6Of(9), r.network.address);
    EXPECT_EQ(0u, r.network.prefix);

    FieldUnderTest pair(
        fldRawPair(memberOf(r, r.rawPair, mbr_type_generic(sizeof(RawPair))), nv::raw_id(ID), nv::raw_id(ID2)));
    nv::message rawMsg;
    vector<unsigned char> bytes;
    bytes.add(0xAB);
    rawMsg.set(nv::raw_id(ID2), bytes);
    // The first half gets two bytes and the message brings one byte for the second half only. The
    // sizes 2 and 1 then show that the halves are read independently.
    r.rawPair.first = bytes;
    r.rawPair.first.add(0xCD);
    pair->unpack(rawMsg, &r);
    EXPECT_EQ(2u, r.rawPair.first.size()) << "an absent first field keeps its bytes";
    EXPECT_EQ(1u, r.rawPair.second.size());
}

// A type's packer reads a plain field itself, from what the field packer
// says of it: every message must leave the record as the packer's own
// unpack leaves it (all ones, absent, another type's key, the member's
// place and the factor), and a field that is not plain says so.
TEST(FieldPacker, PlainReadsMatchThePackersOwnUnpack)
{
    struct PlainCase {
        const char* what;
        MakeField make;
        // Whether plainUnpack must return a kind other than NONE, that is, whether unpackPlain may
        // stand in for the packer's own unpack.
        bool plain;
    };
    const PlainCase fields[] = {
        {"u32", [](FieldRecord& r) { return fldNumber(memberOf(r, r.number), nv::u32_id(ID)); }, true},
        {"u32 scaled", [](FieldRecord& r) { return fldNumber(memberOf(r, r.number), nv::u32_id(ID), 1000); }, true},
        {"u32 factor 0", [](FieldRecord& r) { return fldNumber(memberOf(r, r.number), nv::u32_id(ID), 0); }, true},
        {"u64", [](FieldRecord& r) { return fldBigNumber(memberOf(r, r.big), nv::u64_id(ID)); }, true},
        {"text", [](FieldRecord& r) { return fldString(memberOf(r, r.text), nv::string_id(ID)); }, true},
        {"u32 from a bool", [](FieldRecord& r) { return fldNumber(memberOf(r, r.number), nv::bool_id(ID)); }, false},
        {"address", [](FieldRecord& r) { return fldAddr6(memberOf(r, r.address), nv::addr6_id(ID)); }, false},
        {"bytes", [](FieldRecord& r) { return fldRaw(memberOf(r, r.raw), nv::raw_id(ID)); }, false},
        {"u64 in an array",
         [](FieldRecord& r) { return fldBigNumberInArray(memberOf(r, r.big), nv::u64_array_id(ID)); }, false},
    };
    // Each message is tried on each field, so a field meets its own type, other types under the
    // same id, a different id and an empty message. With nine fields that makes 81 pairs, of which
    // the 45 for plain fields go on to the comparison.
    const Fill messages[] = {
        [](nv::message&) {},
        [](nv::message& m) { m.set(nv::u32_id(ID), 7); },
        [](nv::message& m) { m.set(nv::u32_id(ID), 0xFFFFFFFFu); },
        [](nv::message& m) { m.set(nv::u32_id(ID), 0); },
        [](nv::message& m) { m.set(nv::u64_id(ID), 0x123456789ull); },
        [](nv::message& m) { m.set(nv::u64_id(ID), ~0ull); },
        [](nv::message& m) { m.set(nv::string_id(ID), string("ether1")); },
        [](nv::message& m) { m.set(nv::string_id(ID), string()); },
        [](nv::message& m) { m.set(nv::u32_id(ID2), 5); },
    };
    for (const PlainCase& c : fields) {
        for (uint32_t i = 0; i < sizeof(messages) / sizeof(messages[0]); ++i) {
            // Two records start with equal contents; one is filled by the packer, the other by
            // unpackPlain. Nonzero start values make a kept member visible.
            FieldRecord own, plain;
            for (FieldRecord* r : {&own, &plain}) {
                r->number = 9;
                r->big = 9;
                r->text = "before";
            }
            FieldUnderTest ownField(c.make(own));
            FieldUnderTest plainField(c.make(plain));
            nv::message msg;
            messages[i](msg);
            ownField->unpack(msg, &own);
            const PlainUnpack how = plainField->plainUnpack();
            EXPECT_EQ(c.plain, how.kind != PlainUnpack::NONE) << c.what;
            if (how.kind == PlainUnpack::NONE)
                continue;
            // The description carries key, kind, offset and factor, so the record is passed as
            // bare bytes and the packer is no longer involved.
            unpackPlain(how, msg, reinterpret_cast<unsigned char*>(&plain));
            // The three members are compared whichever field is under test, so a plain read that
            // wrote to the wrong one of them would be caught too.
            EXPECT_EQ(own.number, plain.number) << c.what << ", message " << i;
            EXPECT_EQ(own.big, plain.big) << c.what << ", message " << i;
            EXPECT_STREQ(own.text.c_str(), plain.text.c_str()) << c.what << ", message " << i;
        }
    }
}

// Packers of one value at one key are shared by every holder that asks for
// the same shape (a descriptor set asks for thousands of a few hundred), so a
// packer found must be the one its asker would have made.
TEST(FieldPacker, EqualShapesShareOnePackerAndOtherShapesNever)
{
    struct ShareCase {
        const char* what;
        MakeField first;
        MakeField second;
        // Expected identity of the two packers. Sharing is judged by pointer, not by equal
        // behaviour.
        bool shared;
    };
    // Factor 1 goes through the call without a factor argument, other factors through the one with
    // it. The case "factor 0 is 1" therefore also shows that a missing factor and a factor of 0
    // lead to the same shared packer.
    auto u32At = [](uint32_t id, uint32_t factor) {
        return MakeField([id, factor](FieldRecord& r) {
            return factor == 1 ? fldNumber(memberOf(r, r.number), nv::u32_id(id))
                               : fldNumber(memberOf(r, r.number), nv::u32_id(id), factor);
        });
    };
    // Same key, kind and factor as the plain u32, but another offset. Sharing on the key alone
    // would make this packer read the wrong member.
    MakeField u32InPair = [](FieldRecord& r) { return fldNumber(memberOf(r, r.pair.second), nv::u32_id(ID)); };
    MakeField u64 = [](FieldRecord& r) { return fldBigNumber(memberOf(r, r.big), nv::u64_id(ID)); };
    MakeField text = [](FieldRecord& r) { return fldString(memberOf(r, r.text), nv::string_id(ID)); };
    MakeField text2 = [](FieldRecord& r) { return fldString(memberOf(r, r.text), nv::string_id(ID2)); };
    MakeField flag = [](FieldRecord& r) { return fldBool(memberOf(r, r.flag), nv::bool_id(ID)); };
    MakeField flag2 = [](FieldRecord& r) { return fldBool(memberOf(r, r.flag2), nv::bool_id(ID)); };
    MakeField inverted = [](FieldRecord& r) { return fldInvBool(memberOf(r, r.flag), nv::bool_id(ID)); };
    const ShareCase cases[] = {
        {"u32, same id", u32At(ID, 1), u32At(ID, 1), true},
        {"u32, factor 0 is 1", u32At(ID, 1), u32At(ID, 0), true},
        {"u32, scaled alike", u32At(ID, 1000), u32At(ID, 1000), true},
        {"u32, other id", u32At(ID, 1), u32At(ID2, 1), false},
        {"u32, other factor", u32At(ID, 1000), u32At(ID, 10), false},
        {"u32, other place", u32At(ID, 1), u32InPair, false},
        {"u64, same id", u64, u64, true},
        {"text, same id", text, text, true},
        {"text, other id", text, text2, false},
        {"bool, same id", flag, flag, true},
        {"bool, other place", flag, flag2, false},
        {"bool and inverted bool", flag, inverted, false},
    };
    for (const ShareCase& c : cases) {
        FieldRecord r;
        // The values are picked so that packers of different shapes send different messages: 7000
        // gives 7 with factor 1000 and 700 with factor 10, the pair's half gives 8, and the two
        // flags differ. That lets equal messages be expected exactly where the packer is shared.
        r.number = 7000;
        r.pair.second = 8;
        r.big = 9;
        r.text = "kept";
        r.flag = 1;
        r.flag2 = 0;
        FieldUnderTest a(c.first(r));
        FieldUnderTest b(c.second(r));
        // Both packers are still held at this point. If the first had been let go, its memory
        // could be reused and two distinct packers might show the same address.
        EXPECT_EQ(c.shared, a.field.get() == b.field.get()) << c.what;
        // Whether shared or not, each packs what its own asker named.
        nv::message fromA, fromB, fromOwnB;
        a->pack(fromA, &r);
        b->pack(fromB, &r);
        {
            FieldUnderTest fresh(c.second(r));
            fresh->pack(fromOwnB, &r);
        }
        EXPECT_TRUE(fromB.equals(fromOwnB)) << c.what;
        EXPECT_EQ(c.shared, fromA.equals(fromB)) << c.what;
    }
}

// More shapes at once than the lookup has places, in families that differ
// in one part of the shape only: every packer, the one first made and the
// one a second ask finds, answers for its own key, kind, place and factor,
// and once every holder is gone none can be found.
TEST(FieldPacker, ManySharedShapesEachKeepTheirOwnShape)
{
    // The parts that make up a shared shape. The member's size follows from big, and factor is
    // used only for the 32-bit kind.
    struct Ask {
        uint32_t id;
        uint32_t offset;
        uint32_t factor;
        bool big;
    };
    struct Family {
        const char* what;
        Ask (*ask)(uint32_t i);
    };
    // Each family holds most of the shape fixed, so many entries differ in a single part and a
    // lookup that ignored that part would return a wrong packer. In "kinds" neighbours share an
    // id: i = 4 asks for id 3 as a u32, and i = 5 for id 3 as a u64.
    const Family families[] = {
        {"ids",
         [](uint32_t i) {
             return Ask{i + 1, 0, 1, false};
         }},
        {"factors",
         [](uint32_t i) {
             return Ask{ID, 0, i + 1, false};
         }},
        {"places",
         [](uint32_t i) {
             return Ask{ID, 8 * i, 1, false};
         }},
        {"kinds",
         [](uint32_t i) {
             return Ask{i / 2 + 1, 0, 1, (i & 1) != 0};
         }},
    };
    // Builds the member by hand, because offsets run up to 8 * 2999 = 23992, far past a real
    // record. That works since the packers are only asked to describe themselves and never touch
    // memory at the offset. The member is destroyed once the factory returns, so the packer must
    // not depend on it.
    auto make = [](const Ask& a) {
        member m;
        init(m, a.offset, mbr_type_generic(a.big ? 8 : 4));
        IField* f = a.big ? fldBigNumber(m, nv::u64_id(a.id)) : fldNumber(m, nv::u32_id(a.id), a.factor);
        destroy(m);
        return f;
    };
    // Compares the packer's own description with what was asked for. A 64-bit number has no factor
    // to ask for and must report 1.
    auto check = [](const Family& family, const Ask& a, IField* f) {
        const PlainUnpack how = f->plainUnpack();
        EXPECT_EQ(a.big ? PlainUnpack::U64 : PlainUnpack::U32, how.kind) << family.what << " " << a.id;
        EXPECT_EQ(a.big ? nv::u64_id(a.id).key() : nv::u32_id(a.id).key(), how.key) << family.what << " " << a.id;
        EXPECT_EQ(a.offset, how.offset) << family.what << " " << a.id;
        EXPECT_EQ(a.big ? 1u : a.factor, how.factor) << family.what << " " << a.id;
    };
    // Taken as a base because shapes may already be held elsewhere; the checks below compare with
    // this count and not with zero.
    const uint32_t before = sharedFieldsDistinct();
    const uint32_t count = 3000;
    for (const Family& family : families) {
        std::vector<Reference<IField>> held;
        for (uint32_t i = 0; i < count; ++i)
            held.push_back(Reference<IField>(make(family.ask(i))));
        for (uint32_t i = 0; i < count; ++i) {
            check(family, family.ask(i), held[i]);
            // Asks for the same shape while the first packer is still held. The reference ends
            // with each round, so only the vector keeps the packers alive afterwards.
            Reference<IField> again(make(family.ask(i)));
            check(family, family.ask(i), again);
        }
        EXPECT_GT(sharedFieldsDistinct(), before) << family.what;
        // Drops the last references. The count must fall back to the base at once, and the next
        // family then starts from the same state.
        held.clear();
        EXPECT_EQ(before, sharedFieldsDistinct()) << family.what;
    }
}

// An address can arrive as an IPv4 u32 or as a 16-byte value and is kept in the 16-byte form.
// Packing has to pick the form from the address itself and leave out the parts that never came.
TEST(ValueFields, AddressInfoKeepsTheFormItCameIn)
{
    FieldRecord r;
    FieldUnderTest info(fldAddressInfo(memberOf(r, r.info, mbr_type_generic(sizeof(AddressInfo))), nv::message_id(ID)));
    nv::message nested;
    // The lowest byte is the first octet, so 0x0100007F is 127.0.0.1. In the record it becomes the
    // IPv4-mapped address, with 0xFF 0xFF ahead of the four octets, as the array below spells out.
    nested.setU32(0x08FEFF20, 0x0100007F);
    // One byte short of the six the record holds. Such a value still marks the hardware address as
    // present, but its bytes are not taken over.
    vector<unsigned char> shortHw(5, 0x11);
    nested.setRaw(0x30FEFF2F, shortHw);
    // The member is 16 bits wide, so only the low half of 0x12345 is kept and 0x2345 is what goes
    // back out.
    nested.setU32(0x08FEFF25, 0x12345);
    nested.setString(0x20FEFF27, string("lan"));
    nv::message msg;
    msg.set(nv::message_id(ID), nested);
    info->unpack(msg, &r);

    const unsigned char mapped[16] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0x7F, 0, 0, 1};
    EXPECT_EQ(0, memcmp(mapped, r.info.address.bytes, 16));
    EXPECT_EQ(1, r.info.addressPresent);
    EXPECT_EQ(1, r.info.hardwarePresent);
    const unsigned char zeros[6] = {};
    EXPECT_EQ(0, memcmp(zeros, r.info.hardware, 6)) << "a hardware address of 5 bytes reads as zeros";
    EXPECT_EQ(0x2345, r.info.word25);
    // Missing numbers are stored as all ones in the width of their member. Packing treats that as
    // "not there" and sends no field, as the two hasU32 checks further down confirm.
    EXPECT_EQ(0xFFFF, r.info.word23);
    EXPECT_EQ(0xFFFFFFFFu, r.info.number22);
    EXPECT_STREQ("lan", r.info.text27.c_str());

    nv::message out;
    info->pack(out, &r);
    nv::message back = out.get(nv::message_id(ID), nv::message());
    EXPECT_EQ(0x0100007Fu, back.getU32(0x08FEFF20, 0));
    EXPECT_FALSE(back.hasField(0x18FEFF21)) << "IPv4 goes back in its u32 form";
    // The five bytes that came in go out as six, since packing sends the record's full array.
    EXPECT_EQ(6u, back.rawValue(0x30FEFF2F).size());
    EXPECT_FALSE(back.hasU32(0x08FEFF23));
    EXPECT_FALSE(back.hasU32(0x08FEFF22));
    EXPECT_EQ(0x2345u, back.getU32(0x08FEFF25, 0));

    // Without its nested message nothing changes.
    r.info.word25 = 1;
    info->unpack(nv::message(), &r);
    EXPECT_EQ(1, r.info.word25);

    // Without an id the parts lie in the message itself.
    FieldUnderTest flat(
        fldAddressInfo(memberOf(r, r.info, mbr_type_generic(sizeof(AddressInfo))), nv::message_id(NO_FIELD)));
    nv::message v6;
    v6.setAddr6(0x18FEFF21, addr6Of(3));
    // A field that is no part of the address info. In the flat form the parts share the message
    // with others, so packing must add to the message and not replace it.
    v6.setU32(0x08000042, 1);
    flat->unpack(v6, &r);
    EXPECT_EQ(addr6Of(3), r.info.address);
    // The flag was 1 from the nested message before. A message without the hardware field sets it
    // back to 0, so the parts describe the latest message and not a mix of two.
    EXPECT_EQ(0, r.info.hardwarePresent);
    nv::message flatOut;
    flatOut.setU32(0x08000042, 1);
    flat->pack(flatOut, &r);
    EXPECT_EQ(addr6Of(3), flatOut.getAddr6(0x18FEFF21));
    EXPECT_TRUE(flatOut.hasU32(0x08000042));
}

// ---- vectors ------------------------------------------------------------------

TEST(ArrayFields, EnableAndEmptyIsUnset)
{
    FieldRecord r;
    // NO_FIELD as the enable id means that no flag is read or written. The last argument is
    // emptyIsUnset: it chooses whether an empty list is sent as an empty array or as an entry in
    // the unset list.
    FieldUnderTest unsetEmpty(fldArray(memberOf(r, r.numbers), nv::u32_array_id(ID), nv::bool_id(NO_FIELD), true));
    FieldUnderTest keepEmpty(fldArray(memberOf(r, r.numbers), nv::u32_array_id(ID), nv::bool_id(NO_FIELD), false));
    FieldUnderTest enabled(fldArray(memberOf(r, r.numbers), nv::u32_array_id(ID), nv::bool_id(EN), false));

    nv::message out;
    unsetEmpty->pack(out, &r);
    EXPECT_FALSE(out.hasArray(0x88000010));
    EXPECT_EQ(std::vector<uint32_t>{0x88000010}, unsetKeys(out));

    nv::message outKept;
    keepEmpty->pack(outKept, &r);
    EXPECT_TRUE(outKept.hasArray(0x88000010));
    EXPECT_TRUE(unsetKeys(outKept).empty());

    r.numbers = u32s({4});
    unsetEmpty->unpack(nv::message(), &r);
    EXPECT_TRUE(r.numbers.empty()) << "absent with emptyIsUnset empties";
    r.numbers = u32s({4});
    keepEmpty->unpack(nv::message(), &r);
    EXPECT_EQ(1u, r.numbers.size()) << "absent without it keeps";

    // The array is filled and the flag is false: the flag wins and the list ends up empty. It held
    // one element before, so this is a real clearing.
    nv::message disabled;
    disabled.set(nv::bool_id(EN), false);
    disabled.set(nv::u32_array_id(ID), u32s({1, 2}));
    enabled->unpack(disabled, &r);
    EXPECT_TRUE(r.numbers.empty());
    nv::message packed;
    // The list is empty now, and packing derives a false flag from that; the default of true would
    // reveal a missing flag.
    enabled->pack(packed, &r);
    EXPECT_FALSE(packed.getBool(nv::bool_id(EN).key(), true));

    FieldRecord s;
    FieldUnderTest texts(fldStringArray(memberOf(s, s.texts, mbr_type_generic(sizeof(vector<string>))),
                                        nv::string_array_id(ID), nv::bool_id(EN), true));
    nv::message textOut;
    // With both an enable id and emptyIsUnset, an empty list does two things at once: its key goes
    // on the unset list and the flag is sent as false.
    texts->pack(textOut, &s);
    EXPECT_EQ(std::vector<uint32_t>{0xA0000010}, unsetKeys(textOut));
    EXPECT_FALSE(textOut.getBool(nv::bool_id(EN).key(), true));
}

// Takes bools, 64-bit numbers, byte strings and addresses through a message, so that each element
// kind is copied with its own type and length.
TEST(ArrayFields, CopiesOfEveryElementKind)
{
    FieldRecord r;
    FieldUnderTest bools(fldBoolArray(memberOf(r, r.numbers), nv::bool_array_id(ID)));
    vector<bool> bits;
    bits.add(true);
    bits.add(false);
    nv::message msg;
    msg.set(nv::bool_array_id(ID), bits);
    bools->unpack(msg, &r);
    EXPECT_EQ((std::vector<uint32_t>{1, 0}), stdOf(r.numbers));
    // The member holds u32 values while the message holds bools. Reading gives 1 or 0, and packing
    // sends true for a nonzero element, so 5 comes back as 1 after a round trip.
    r.numbers = u32s({0, 5, 0});
    nv::message out;
    bools->pack(out, &r);
    ASSERT_EQ(3u, out.boolArraySize(nv::bool_array_id(ID).key()));
    EXPECT_TRUE(out.boolArray(nv::bool_array_id(ID).key())[1]);

    FieldUnderTest bigs(fldBigArray(memberOf(r, r.bigs), nv::u64_array_id(ID)));
    FieldUnderTest raws(fldRawArray(memberOf(r, r.raws, mbr_type_generic(sizeof(r.raws))), nv::raw_array_id(ID)));
    FieldUnderTest addrs(
        fldAddr6Array(memberOf(r, r.addresses, mbr_type_generic(sizeof(r.addresses))), nv::addr6_array_id(ID)));
    // Bit 40 does not fit in 32 bits, so elements copied as u32 would come back as 0.
    r.bigs.add(1ull << 40);
    r.raws.add(vector<unsigned char>(3, 7));
    r.addresses.add(addr6Of(4));
    // All three arrays go into one message under the same id and do not overwrite each other,
    // because the element type is part of the key.
    nv::message all;
    bigs->pack(all, &r);
    raws->pack(all, &r);
    addrs->pack(all, &r);
    // A second, empty record receives the values, so nothing left over from the first can pass for
    // a successful unpack.
    FieldRecord back;
    FieldUnderTest bigs2(fldBigArray(memberOf(back, back.bigs), nv::u64_array_id(ID)));
    FieldUnderTest raws2(
        fldRawArray(memberOf(back, back.raws, mbr_type_generic(sizeof(back.raws))), nv::raw_array_id(ID)));
    FieldUnderTest addrs2(fldAddr6Array(memberOf(back, back.addresses, mbr_type_generic(sizeof(back.addresses))),
                                        nv::addr6_array_id(ID)));
    bigs2->unpack(all, &back);
    raws2->unpack(all, &back);
    addrs2->unpack(all, &back);
    ASSERT_EQ(1u, back.bigs.size());
    EXPECT_EQ(1ull << 40, back.bigs[0]);
    ASSERT_EQ(1u, back.raws.size());
    EXPECT_EQ(3u, back.raws[0].size());
    ASSERT_EQ(1u, back.addresses.size());
    EXPECT_EQ(addr6Of(4), back.addresses[0]);
}

// A range list keeps starts and ends apart. On the wire they are either interleaved in one array
// or sent as two arrays, and only the interleaved form has to care about a start without an end.
TEST(ArrayFields, RangeListsPairOnlyWholeRanges)
{
    FieldRecord r;
    member m = memberOf(r, r.ranges, mbr_type_generic(sizeof(RangeList)));
    FieldUnderTest one(fldRangeList(m, nv::u32_array_id(ID)));
    FieldUnderTest two(fldRangeList(m, nv::u32_array_id(ID), nv::u32_array_id(ID2), nv::bool_id(EN)));
    // One member served both factories and is destroyed once after them. The packers are used well
    // past this point, so they do not rely on it.
    destroy(m);

    nv::message msg;
    // Five values make two whole ranges, 1 to 5 and 10 to 20. The 30 has no end and is dropped, so
    // it is missing from the repacked array too.
    msg.set(nv::u32_array_id(ID), u32s({1, 5, 10, 20, 30}));
    one->unpack(msg, &r);
    EXPECT_EQ((std::vector<uint32_t>{1, 10}), stdOf(r.ranges.starts));
    EXPECT_EQ((std::vector<uint32_t>{5, 20}), stdOf(r.ranges.ends));
    nv::message out;
    one->pack(out, &r);
    EXPECT_EQ((std::vector<uint32_t>{1, 5, 10, 20}), stdOf(out.u32Array(nv::u32_array_id(ID).key())));

    // The device may send unequal arrays: each is taken as it comes, and the
    // one-array form packs only the ranges that have both ends.
    nv::message unequal;
    unequal.set(nv::u32_array_id(ID), u32s({1, 2, 3}));
    unequal.set(nv::u32_array_id(ID2), u32s({9}));
    two->unpack(unequal, &r);
    EXPECT_EQ(3u, r.ranges.starts.size());
    EXPECT_EQ(1u, r.ranges.ends.size());
    nv::message packedOne;
    // Three starts and one end give a single complete range, so only 1 and 9 are sent. The starts
    // 2 and 3 stay in the record and are not lost by packing.
    one->pack(packedOne, &r);
    EXPECT_EQ((std::vector<uint32_t>{1, 9}), stdOf(packedOne.u32Array(nv::u32_array_id(ID).key())));
    nv::message packedTwo;
    two->pack(packedTwo, &r);
    EXPECT_EQ(3u, packedTwo.u32ArraySize(nv::u32_array_id(ID).key()));
    EXPECT_EQ(1u, packedTwo.u32ArraySize(nv::u32_array_id(ID2).key()));
    EXPECT_TRUE(packedTwo.getBool(nv::bool_id(EN).key(), false));

    // No arrays are sent at all; the false flag alone is enough to empty both lists.
    nv::message disabled;
    disabled.set(nv::bool_id(EN), false);
    two->unpack(disabled, &r);
    EXPECT_TRUE(r.ranges.starts.empty());
    EXPECT_TRUE(r.ranges.ends.empty());

    FieldUnderTest raws(fldRawArray(memberOf(r, r.rawArrays, mbr_type_generic(sizeof(RawArrayPair))),
                                    nv::raw_array_id(ID), nv::raw_array_id(ID2)));
    vector<vector<unsigned char>> firsts;
    firsts.add(vector<unsigned char>(2, 1));
    nv::message rawMsg;
    // Only the first array is sent and it is taken on its own, unlike addresses with prefixes,
    // which need both arrays.
    rawMsg.set(nv::raw_array_id(ID), firsts);
    raws->unpack(rawMsg, &r);
    EXPECT_EQ(1u, r.rawArrays.first.size());
    EXPECT_TRUE(r.rawArrays.second.empty());
}

// Two parallel arrays are joined into one list of networks. The addresses set its length, and the
// prefixes are matched to them by position.
TEST(ArrayFields, AddressesWithPrefixes)
{
    FieldRecord r;
    FieldUnderTest f(fldAddr6Array(memberOf(r, r.networks, mbr_type_generic(sizeof(r.networks))),
                                   nv::addr6_array_id(ID), nv::u32_array_id(ID2), nv::bool_id(EN)));
    vector<nv::addr6> three;
    three.add(addr6Of(1));
    three.add(addr6Of(2));
    three.add(addr6Of(3));
    nv::message msg;
    msg.set(nv::addr6_array_id(ID), three);
    f->unpack(msg, &r);
    EXPECT_TRUE(r.networks.empty()) << "both arrays are needed";
    // One prefix for three addresses: the first network gets 64 and the other two fall back to
    // 128, the full length of an IPv6 address.
    msg.set(nv::u32_array_id(ID2), u32s({64}));
    f->unpack(msg, &r);
    ASSERT_EQ(3u, r.networks.size());
    EXPECT_EQ(64u, r.networks[0].prefix);
    EXPECT_EQ(128u, r.networks[1].prefix);
    EXPECT_EQ(128u, r.networks[2].prefix);
    EXPECT_EQ(addr6Of(3), r.networks[2].address);

    nv::message out;
    // Packing writes one prefix per address, so the defaults filled in on reading are sent
    // explicitly and the two arrays are equally long again.
    f->pack(out, &r);
    EXPECT_EQ(3u, out.addr6ArraySize(nv::addr6_array_id(ID).key()));
    EXPECT_EQ((std::vector<uint32_t>{64, 128, 128}), stdOf(out.u32Array(nv::u32_array_id(ID2).key())));
    EXPECT_TRUE(out.getBool(nv::bool_id(EN).key(), false));
}

// The factories check the member's size when the packer is made, since a wrong one would later
// make unpack write past or short of the member. They stop the program and do not return an error.
TEST(FieldFactories, MembersOfTheWrongSizeStopTheProgram)
{
    FieldRecord r;
    member wrong = memberOf(r, r.number, mbr_type_generic(2));
    EXPECT_DEATH(fldNumber(wrong, nv::u32_id(ID)), "");
    member notString = memberOf(r, r.big);
    EXPECT_DEATH(fldString(notString, nv::string_id(ID)), "");
    // EXPECT_DEATH runs its statement in a child process, so the members are still alive here and
    // have to be freed as usual.
    destroy(wrong);
    destroy(notString);
}

} // namespace
