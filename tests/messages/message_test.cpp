// The message record: storage of each family, the open-addressing tables
// that fix the wire and dump order, copy on write, merge and comparison.
#include <gtest/gtest.h>

#include <vector>

#include "foundation/message.h"
#include "tests/support/byte_list.h"

using nv::message;

namespace {

const uint32_t U32 = nv::FIELD_U32;
// Bool keys have none of the type bits set, so the namespace and number are already the whole key.
const uint32_t BOOL_A = 0x00fe0007;
const uint32_t BOOL_B = 0x00fe0008;

// The number must leave the type bits clear, since they are only ORed in and not replaced.
uint32_t u32Key(uint32_t n) { return U32 | n; }

// Copies the program's own vector into a std::vector, which can be compared with a braced list of
// expected keys.
std::vector<uint32_t> toStd(const vector<uint32_t>& v) { return std::vector<uint32_t>(v.begin(), v.end()); }

// The slot that holds the key in the u32 table, or -1.
int u32SlotOf(const message& m, uint32_t key)
{
    // Looks through the slots one by one instead of using the message's lookup, so a test can see
    // where probing really placed a key.
    const nv::fieldTable<uint32_t>& t = m.getBody()->u32s;
    for (uint32_t i = 0; i < t.size; ++i)
        if (t.entries[i].key == key)
            return static_cast<int>(i);
    return -1;
}

nv::addr6 addrOf(unsigned char last)
{
    nv::addr6 a;
    memset(a.bytes, 0, 16);
    a.bytes[0] = 0x20;
    a.bytes[15] = last;
    return a;
}

} // namespace

// Empty messages share one common body, so making or copying one needs no body of its own. Getters
// then hand back the default they were given, and getAddr6, which takes none, gives sixteen zero
// bytes.
TEST(MessageRecord, EmptyMessageHasNothingAndOwnsNothing)
{
    message m;
    EXPECT_EQ(nv::emptyMessageBody(), m.getBody());
    EXPECT_EQ(0u, m.fieldCount());
    EXPECT_EQ(0u, m.keys().size());
    EXPECT_TRUE(m.getBool(BOOL_A, true));
    EXPECT_EQ(7u, m.getU32(u32Key(SYS_TYPE), 7));
    EXPECT_EQ(9u, m.getU64(nv::FIELD_U64 | 1, 9));
    EXPECT_EQ("dflt", std::string(m.getString(nv::FIELD_STRING | 1, string("dflt")).c_str()));
    EXPECT_EQ(0u, m.u32ArraySize(nv::FIELD_U32_ARRAY | SYS_TO));
    EXPECT_EQ(0u, m.messageArraySize(nv::FIELD_MESSAGE_ARRAY | STD_OBJS));
    nv::addr6 zero = m.getAddr6(nv::FIELD_ADDR6 | 2);
    for (unsigned char b : zero.bytes)
        EXPECT_EQ(0, b);
    message copy(m);
    EXPECT_EQ(nv::emptyMessageBody(), copy.getBody());
}

// One bool lives directly in the body as singleBoolKey. A second key moves both into a table of 11
// slots and sets singleBoolKey to SLOT_EMPTY, so code that looks for a bool has to allow for both
// places.
TEST(MessageRecord, BoolHeldInPlaceUntilASecondKey)
{
    message m;
    m.setBool(BOOL_A, true);
    EXPECT_EQ(BOOL_A, m.getBody()->singleBoolKey);
    EXPECT_EQ(nullptr, m.getBody()->bools);
    EXPECT_TRUE(m.getBool(BOOL_A, false));

    m.setBool(BOOL_B, false);
    ASSERT_NE(nullptr, m.getBody()->bools);
    EXPECT_EQ(11u, m.getBody()->bools->size);
    EXPECT_EQ(2u, m.getBody()->bools->count);
    EXPECT_EQ(nv::SLOT_EMPTY, m.getBody()->singleBoolKey);
    EXPECT_TRUE(m.getBool(BOOL_A, false));
    EXPECT_FALSE(m.getBool(BOOL_B, true));

    // Emptying the table brings its count to 0 but does not free it, so bools being non-null does
    // not mean that the message has a bool.
    m.removeBool(BOOL_A);
    m.removeBool(BOOL_B);
    ASSERT_NE(nullptr, m.getBody()->bools);
    EXPECT_EQ(0u, m.getBody()->bools->count);
    EXPECT_FALSE(m.hasBool(BOOL_A));
    EXPECT_FALSE(m.hasBool(BOOL_B));
    // A body keeps its table: the next bool goes there, not in place.
    m.setBool(BOOL_A, true);
    EXPECT_EQ(nv::SLOT_EMPTY, m.getBody()->singleBoolKey);
    EXPECT_EQ(1u, m.getBody()->bools->count);
}

// A set checks the fill of the table before it looks for the key, so it can grow the table even
// when no key is added. Slot order, and with it the order of the keys, depends on the table size,
// so the growth points are part of the behaviour to keep.
TEST(MessageRecord, U32TableGrowsBeforeTheSearchAtTheThreshold)
{
    message m;
    // The fifth insert finds a count of 4 and leaves the table at 11 slots; the next set of any
    // key finds 5 and doubles it.
    for (uint32_t i = 0; i < 5; ++i)
        m.setU32(u32Key(0x100 + i), i);
    EXPECT_EQ(11u, m.getBody()->u32s.size);
    // Updating a present key at count 5 grows too.
    m.setU32(u32Key(0x100), 42);
    EXPECT_EQ(22u, m.getBody()->u32s.size);
    EXPECT_EQ(5u, m.getBody()->u32s.count);
    EXPECT_EQ(42u, m.getU32(u32Key(0x100), 0));

    message n;
    for (uint32_t i = 0; i < 6; ++i)
        n.setU32(u32Key(0x200 + i), i);
    EXPECT_EQ(22u, n.getBody()->u32s.size);
    // With 22 slots the twelfth key arrives at a count of 11 and still fits without growth. The
    // thirteenth, below, finds 12 and doubles the table to 44, so the two limits are not the same
    // share of the size.
    for (uint32_t i = 6; i < 12; ++i)
        n.setU32(u32Key(0x200 + i), i);
    EXPECT_EQ(22u, n.getBody()->u32s.size);
    n.setU32(u32Key(0x300), 1);
    EXPECT_EQ(44u, n.getBody()->u32s.size);
    // Growing places the entries anew for the larger size, and the values must still be found by
    // key afterwards.
    for (uint32_t i = 0; i < 12; ++i)
        EXPECT_EQ(i, n.getU32(u32Key(0x200 + i), 99));
}

TEST(MessageRecord, ProbeSequenceWrapsAndReusesDeletedSlots)
{
    // Keys that all start at slot 10 of 11: they wrap to slots 0 and 1.
    const uint32_t base = 0x08000000;
    // A key starts at its value modulo the table size. Here base % 11 is 7, so first is base + 3
    // and starts at slot 10; adding multiples of 11 keeps that start. With at most three keys the
    // table stays at 11 slots, which the slot numbers below rely on.
    uint32_t first = base + (10 - base % 11);
    uint32_t k1 = first, k2 = first + 11, k3 = first + 22;
    message m;
    m.setU32(k1, 1);
    m.setU32(k2, 2);
    m.setU32(k3, 3);
    EXPECT_EQ(10, u32SlotOf(m, k1));
    EXPECT_EQ(0, u32SlotOf(m, k2));
    EXPECT_EQ(1, u32SlotOf(m, k3));

    // Removal marks slot 0 as deleted rather than empty. An empty slot ends a search, so k3 in
    // slot 1 would be lost if slot 0 became empty again.
    m.removeU32(k2);
    EXPECT_FALSE(m.hasU32(k2));
    EXPECT_EQ(3u, m.getU32(k3, 0)) << "a key past a deleted slot is still found";

    uint32_t k4 = first + 33;
    // The search passes k1 in slot 10, the deleted slot 0 and k3 in slot 1 before an empty slot
    // shows that k4 is absent. Only then may it go into slot 0; taking that slot at once could
    // store a key twice.
    m.setU32(k4, 4);
    EXPECT_EQ(0, u32SlotOf(m, k4)) << "the first deleted slot on the way is reused";
    EXPECT_EQ(3u, m.getBody()->u32s.count);
}

TEST(MessageRecord, EveryScalarAndArrayFamilyStoresItsValue)
{
    message m;
    m.setU64(nv::FIELD_U64 | 1, 0x1122334455667788ull);
    m.setAddr6(nv::FIELD_ADDR6 | 2, addrOf(9));
    m.setString(nv::FIELD_STRING | 3, string("text"));
    m.setRaw(nv::FIELD_RAW | 4, bytesOf({1, 2, 3}));
    m.setBoolArray(nv::FIELD_BOOL_ARRAY | 5, vector<bool>(2, true));
    m.setU64Array(nv::FIELD_U64_ARRAY | 6, vector<uint64_t>(3, 7));
    m.setStringArray(nv::FIELD_STRING_ARRAY | 7, vector<string>(2, string("s")));
    m.setRawArray(nv::FIELD_RAW_ARRAY | 8, vector<nv::byte_vector>(1, bytesOf({5})));

    EXPECT_EQ(0x1122334455667788ull, m.getU64(nv::FIELD_U64 | 1, 0));
    EXPECT_EQ(addrOf(9), m.getAddr6(nv::FIELD_ADDR6 | 2));
    EXPECT_STREQ("text", m.getString(nv::FIELD_STRING | 3, string()).c_str());
    EXPECT_EQ(bytesOf({1, 2, 3}), m.getRaw(nv::FIELD_RAW | 4, nv::byte_vector()));
    EXPECT_EQ(2u, m.boolArraySize(nv::FIELD_BOOL_ARRAY | 5));
    EXPECT_EQ(3u, m.u64ArraySize(nv::FIELD_U64_ARRAY | 6));
    EXPECT_EQ(2u, m.stringArraySize(nv::FIELD_STRING_ARRAY | 7));
    EXPECT_EQ(1u, m.rawArraySize(nv::FIELD_RAW_ARRAY | 8));
    // Four scalars and four arrays are stored; an array counts as one field however many elements
    // it has.
    EXPECT_EQ(8u, m.fieldCount());

    // Keys listed as bools, u32 slots, scalars newest first, arrays newest first.
    std::vector<uint32_t> expected = {nv::FIELD_RAW | 4,       nv::FIELD_STRING | 3,    nv::FIELD_ADDR6 | 2,
                                      nv::FIELD_U64 | 1,       nv::FIELD_RAW_ARRAY | 8, nv::FIELD_STRING_ARRAY | 7,
                                      nv::FIELD_U64_ARRAY | 6, nv::FIELD_BOOL_ARRAY | 5};
    // No bool or u32 is set here, so the list begins with the scalars, and the raw field set last
    // among them comes first.
    EXPECT_EQ(expected, toStd(m.keys()));

    // Scalars and arrays are kept in separate lists and have separate remove calls, each leaving
    // the other list alone.
    m.removeField(nv::FIELD_STRING | 3);
    m.removeArray(nv::FIELD_U64_ARRAY | 6);
    EXPECT_FALSE(m.hasField(nv::FIELD_STRING | 3));
    EXPECT_FALSE(m.hasArray(nv::FIELD_U64_ARRAY | 6));
    EXPECT_EQ(6u, m.fieldCount());
}

// The type bits are part of a key, so one number can be in use by several families at once. The
// string and the u32 here both have number 0x10 and stay two fields.
TEST(MessageRecord, KeysOfAnotherFamilyFindNothing)
{
    message m;
    m.setString(nv::FIELD_STRING | 0x10, string("abc"));
    m.setU32(u32Key(0x10), 5);
    m.setMessage(nv::FIELD_MESSAGE | 0x11, message().flatten());
    EXPECT_EQ(1u, m.getU64(nv::FIELD_STRING | 0x10, 1));
    EXPECT_FALSE(m.hasBool(0x10));
    EXPECT_EQ(0u, m.getRaw(nv::FIELD_MESSAGE | 0x11, nv::byte_vector()).size());
    // The u32 with number 0x10 holds 5, yet the default 3 comes back: a read looks for the key as
    // given and does not swap in its own type bits, unlike the setU64 below.
    EXPECT_EQ(3u, m.getU32(nv::FIELD_STRING | 0x10, 3));
    EXPECT_EQ(0u, m.u32ArraySize(nv::FIELD_STRING_ARRAY | 0x10));
    // A write through a key of another family lands in its own family and
    // cannot reinterpret the string node.
    m.setU64(nv::FIELD_STRING | 0x10, 77);
    EXPECT_STREQ("abc", m.getString(nv::FIELD_STRING | 0x10, string()).c_str());
    // setU64 replaced the string type bits by its own, so the value is found under the u64 key.
    EXPECT_EQ(77u, m.getU64(nv::FIELD_U64 | 0x10, 0));
}

// An id joins a type to a number, so the overloads of set, get and remove pick the family at
// compile time. SYS_CMD as a u32 id becomes 0x08ff0007, and SYS_TO as a u32 array id becomes
// 0x88ff0001.
TEST(MessageRecord, TypedIdsFormTheKeyOfTheirType)
{
    message m;
    m.set(nv::u32_id(SYS_CMD), uint32_t(CMD_GETALL));
    m.set(nv::be32_id(0x10), uint32_t(0x0100007f));
    m.set(nv::string_id(STD_NAME), string("n"));
    m.set(nv::u32_array_id(SYS_TO), vector<uint32_t>(1, 3));
    EXPECT_EQ(uint32_t(CMD_GETALL), m.getU32(0x08ff0007, 0));
    EXPECT_EQ(0x0100007fu, m.get(nv::u32_id(0x10), 0)) << "be32 and u32 are one field";
    EXPECT_EQ(0x0100007fu, m.getBE32(u32Key(0x10), 0));
    EXPECT_TRUE(m.has(nv::string_id(STD_NAME)));
    EXPECT_TRUE(m.hasArray(0x88ff0001));
    m.remove(nv::be32_id(0x10));
    EXPECT_FALSE(m.hasU32(u32Key(0x10)));
    // The top five bits, 0xF8000000, are cleared before the u32 type 0x08000000 goes in, so only
    // the 5 is kept.
    EXPECT_EQ(0x08000005u, nv::u32_id(0xF8000005).key()) << "type bits of the number are replaced";

    // The second set overwrites the first because both use the same key, and getBE32 returns the
    // number as stored, without swapping bytes.
    message be;
    be.setBE32(u32Key(0x20), 1);
    be.setU32(u32Key(0x20), 2);
    EXPECT_EQ(1u, be.fieldCount());
    EXPECT_EQ(2u, be.getBE32(u32Key(0x20), 0));
}

// A nested message is held in its flattened form. The type of the default picks the getter: a
// byte_vector returns the stored bytes, and a message returns them parsed.
TEST(MessageRecord, NestedMessagesTravelAsBytes)
{
    message inner;
    inner.setU32(u32Key(STD_ID), 12);
    inner.setString(nv::FIELD_STRING | STD_NAME, string("ether1"));
    message outer;
    outer.setMessage(nv::FIELD_MESSAGE | STD_PAGE, inner.flatten());
    nv::byte_vector stored = outer.getMessage(nv::FIELD_MESSAGE | STD_PAGE, nv::byte_vector());
    EXPECT_EQ(inner.flatten(), stored);
    EXPECT_TRUE(message(stored).equals(inner));
    EXPECT_TRUE(outer.getMessage(nv::FIELD_MESSAGE | STD_PAGE, message()).equals(inner));
}

// Copying only adds a reference to the body. The first change to a message whose body is shared
// gives it a body of its own, so b's write leaves a's value at 1 and a's reference count back at
// 1.
TEST(MessageCopyOnWrite, CopiesShareUntilOneChanges)
{
    message a;
    a.setU32(u32Key(1), 1);
    message b(a);
    EXPECT_EQ(a.getBody(), b.getBody());
    EXPECT_EQ(2u, a.getBody()->refs);
    b.setU32(u32Key(1), 2);
    EXPECT_NE(a.getBody(), b.getBody());
    EXPECT_EQ(1u, a.getU32(u32Key(1), 0));
    EXPECT_EQ(2u, b.getU32(u32Key(1), 0));
    EXPECT_EQ(1u, a.getBody()->refs);

    // Removing nothing from an empty message still gives it its own body.
    message e;
    e.removeU32(u32Key(5));
    EXPECT_NE(nv::emptyMessageBody(), e.getBody());
}

TEST(MessageCopyOnWrite, WritableAccessMakesTheBodyUnshareable)
{
    message a;
    // The message is empty, so this call also creates the field. The pointer goes straight into
    // the body and can be written at a later time the message cannot notice.
    uint32_t* v = a.mutableU32(u32Key(1));
    *v = 5;
    message b(a);
    // The body is marked unshareable once such a pointer is out, so copying duplicates it at once.
    // If b shared it, the later write of 6 would change b as well.
    EXPECT_NE(a.getBody(), b.getBody());
    *v = 6;
    EXPECT_EQ(6u, a.getU32(u32Key(1), 0));
    EXPECT_EQ(5u, b.getU32(u32Key(1), 0));

    // Assignment must respect the mark just as the copy constructor does.
    message c;
    c = a;
    EXPECT_NE(a.getBody(), c.getBody());
    EXPECT_FALSE(c.getBody()->unshareable) << "a detached body starts shareable";

    // A message read from bytes was filled through writable access.
    message read(a.flatten());
    EXPECT_TRUE(read.getBody()->unshareable);
}

TEST(MessageCopyOnWrite, DetachReversesTheListsAndSelfAssignmentKeepsAll)
{
    message a;
    a.setU64(nv::FIELD_U64 | 1, 1);
    a.setU64(nv::FIELD_U64 | 2, 2);
    message b(a);
    // The copy goes through the newest-first list and puts each field at the front of the new one,
    // which turns 2, 1 into 1, 2. Equality ignores this order, but flattened bytes and dumps
    // follow it, so a detached copy can be written differently from its source.
    b.detach();
    std::vector<uint32_t> ka = toStd(a.keys()), kb = toStd(b.keys());
    EXPECT_EQ((std::vector<uint32_t>{nv::FIELD_U64 | 2, nv::FIELD_U64 | 1}), ka);
    EXPECT_EQ((std::vector<uint32_t>{nv::FIELD_U64 | 1, nv::FIELD_U64 | 2}), kb);
    EXPECT_TRUE(a.equals(b));

    message& alias = a;
    // If assignment let go of the old body before taking the new one, the only reference would be
    // dropped and the fields lost. The count must also end at 1, not 2.
    a = alias;
    EXPECT_EQ(2u, a.fieldCount());
    EXPECT_EQ(1u, a.getBody()->refs);

    // Assigning the bytes of its own nested field replaces the message by it.
    message inner;
    inner.setU32(u32Key(STD_ID), 3);
    message outer;
    outer.setMessage(nv::FIELD_MESSAGE | STD_PAGE, inner);
    // The right side comes from the message being replaced, so the old body has to last until the
    // nested bytes have been read.
    outer = outer.messageValue(nv::FIELD_MESSAGE | STD_PAGE);
    EXPECT_TRUE(outer.equals(inner));
}

TEST(MessageMerge, Cases)
{
    message target;
    target.setU32(u32Key(1), 1);
    target.setBool(BOOL_A, false);
    target.setU32Array(nv::FIELD_U32_ARRAY | 1, vector<uint32_t>(3, 1));
    // This copy shares the target's body, so the merge further down has to detach before it
    // writes.
    message before(target);

    // Merging an empty message changes nothing.
    target.merge(message());
    EXPECT_TRUE(target.equals(before));

    message empty;
    empty.merge(target);
    EXPECT_EQ(target.getBody(), empty.getBody()) << "merging into an empty message shares";

    message other;
    other.setU32(u32Key(1), 9);
    other.setBool(BOOL_A, true);
    other.setBool(BOOL_B, true);
    other.setU32Array(nv::FIELD_U32_ARRAY | 1, vector<uint32_t>(1, 4));
    other.setString(nv::FIELD_STRING | 2, string("x"));
    // For a key that both have, the value from other wins. Arrays are replaced as a whole and not
    // joined: three elements of 1 become the single 4.
    target.merge(other);
    EXPECT_EQ(9u, target.getU32(u32Key(1), 0));
    EXPECT_TRUE(target.getBool(BOOL_A, false));
    EXPECT_TRUE(target.getBool(BOOL_B, false));
    EXPECT_EQ((std::vector<uint32_t>{4}), toStd(target.u32Array(nv::FIELD_U32_ARRAY | 1)));
    EXPECT_STREQ("x", target.getString(nv::FIELD_STRING | 2, string()).c_str());
    // Merging hands out no pointers into the body, so the result can still be shared by later
    // copies.
    EXPECT_FALSE(target.getBody()->unshareable);
    EXPECT_EQ(1u, before.getU32(u32Key(1), 0)) << "the shared copy is untouched";
}

TEST(MessageCompare, EqualsContainsAndSameFields)
{
    message a;
    a.setU32(u32Key(1), 1);
    a.setString(nv::FIELD_STRING | 2, string("s"));
    a.setBool(BOOL_A, true);
    message b;
    b.setBool(BOOL_A, true);
    b.setString(nv::FIELD_STRING | 2, string("s"));
    b.setU32(u32Key(1), 1);
    // The two messages were filled in opposite order, so equality has to look fields up by key
    // instead of walking both lists side by side.
    EXPECT_TRUE(a.equals(b));
    EXPECT_TRUE(message().equals(message()));

    // One extra field breaks equality in both directions, while contains asks only that the
    // receiver has the argument's fields, so it holds one way.
    b.setU64(nv::FIELD_U64 | 3, 3);
    EXPECT_FALSE(a.equals(b));
    EXPECT_FALSE(b.equals(a));
    EXPECT_TRUE(b.contains(a));
    EXPECT_FALSE(a.contains(b));

    // Strings compare by length and bytes, not by their C text.
    message z1, z2;
    z1.setString(nv::FIELD_STRING | 1, string("a\0b", 3));
    z2.setString(nv::FIELD_STRING | 1, string("a\0c", 3));
    EXPECT_FALSE(z1.equals(z2));

    message c;
    c.setU32(u32Key(1), 2);
    c.setString(nv::FIELD_STRING | 2, string("s"));
    c.setBool(BOOL_A, true);
    // sameFields lists the keys that both messages hold with equal values, in the usual key order.
    // The u32 is left out because it is 1 in one and 2 in the other.
    EXPECT_EQ((std::vector<uint32_t>{BOOL_A, nv::FIELD_STRING | 2}), toStd(a.sameFields(c)));

    // Drops from a what c already holds with the same value, which leaves the fields that would
    // have to be applied to c to bring it up to date.
    a.removeUnchanged(c);
    EXPECT_EQ((std::vector<uint32_t>{u32Key(1)}), toStd(a.keys()));
}

TEST(MessageCompare, NestedMessagesCompareByContentNotBytes)
{
    message x, y;
    x.setU64(nv::FIELD_U64 | 1, 1);
    x.setU64(nv::FIELD_U64 | 2, 2);
    y.setU64(nv::FIELD_U64 | 2, 2);
    y.setU64(nv::FIELD_U64 | 1, 1);
    // Makes sure that the bytes really differ, since otherwise the comparison below would pass on
    // equal bytes alone.
    ASSERT_NE(x.flatten(), y.flatten());
    message a, b;
    a.setMessageArray(nv::FIELD_MESSAGE_ARRAY | STD_OBJS, vector<nv::byte_vector>(1, x.flatten()));
    b.setMessageArray(nv::FIELD_MESSAGE_ARRAY | STD_OBJS, vector<nv::byte_vector>(1, y.flatten()));
    // Elements of a message array are parsed and compared as messages, so the field order inside
    // them does not matter.
    EXPECT_TRUE(a.equals(b));
}

TEST(MessageCompare, DeepNestingIsBoundedAndStillCompares)
{
    // 2000 levels would strain the stack if each level recursed.
    nv::byte_vector bytes = message().flatten();
    // Every round wraps the bytes so far in another message, so parsing the result opens just one
    // level at a time.
    for (int i = 0; i < 2000; ++i) {
        message m;
        m.setMessage(nv::FIELD_MESSAGE | 1, bytes);
        bytes = m.flatten();
    }
    message a(bytes), b(bytes);
    EXPECT_TRUE(a.equals(b));
    nv::byte_vector other = bytes;
    // A difference in the very last byte must still be noticed, so the limit on depth may not
    // simply treat whatever lies deeper as equal.
    other[other.size() - 1] = 0x10;
    EXPECT_FALSE(a.equals(message(other)));
}

// Uses enough fields in two lists, filled in opposite order, that matching by position or stopping
// early would give a wrong result.
TEST(MessageCompare, ManyFieldsCompareAndMergeByKey)
{
    message a, b;
    for (uint32_t i = 0; i < 40; ++i) {
        a.setU64(nv::FIELD_U64 | i, i);
        b.setU64(nv::FIELD_U64 | (39 - i), 39 - i);
        a.setStringArray(nv::FIELD_STRING_ARRAY | i, vector<string>(1, string("x")));
        b.setStringArray(nv::FIELD_STRING_ARRAY | (39 - i), vector<string>(1, string("x")));
    }
    EXPECT_TRUE(a.equals(b));
    b.setU64(nv::FIELD_U64 | 17, 1000);
    EXPECT_FALSE(a.equals(b));
    // Both messages have 40 u64 fields and 40 string arrays; only u64 number 17 differs, so 79 of
    // the 80 match.
    EXPECT_EQ(79u, a.sameFields(b).size());

    message c;
    for (uint32_t i = 20; i < 60; ++i)
        c.setU64(nv::FIELD_U64 | i, 5000 + i);
    // c has the numbers 20 to 59. Of these 20 to 39 replace values already in a and 40 to 59 are
    // new, which takes a from 80 fields to 100; number 19 lies just below and keeps its value.
    a.merge(c);
    EXPECT_EQ(100u, a.fieldCount());
    EXPECT_EQ(19u, a.getU64(nv::FIELD_U64 | 19, 0));
    EXPECT_EQ(5020u, a.getU64(nv::FIELD_U64 | 20, 0));
    EXPECT_EQ(5059u, a.getU64(nv::FIELD_U64 | 59, 0));
}

TEST(MessageRemoveMatching, NamespaceOfEveryTypeOrOneTypeOnly)
{
    // Gives each case a fresh message of seven fields, six in namespace 0xff and one in 0xfe,
    // spread over several types.
    auto build = [] {
        message m;
        m.setBool(0x00ff0005, true);
        m.setU32(0x08ff0003, 1);
        m.setU32(0x08fe0001, 2);
        m.setU32Array(0x88ff0001, vector<uint32_t>(1, 1));
        m.setU32Array(0x88ff0002, vector<uint32_t>(1, 2));
        m.setStringArray(0xa0ff0001, vector<string>(1, string("a")));
        m.setString(0x20ff0009, string("e"));
        return m;
    };
    message all = build();
    // A field is removed when its key ANDed with the mask equals the first argument. This mask
    // leaves out the type bits, so bools, u32s, strings and arrays of namespace 0xff all go.
    all.removeMatching(0x00ff0000, 0x00ff0000);
    EXPECT_EQ((std::vector<uint32_t>{0x08fe0001}), toStd(all.keys()));

    message arrays = build();
    // With the type bits in the mask only u32 arrays match. The string array 0xa0ff0001 shares the
    // namespace but not the type, so five of the seven fields stay.
    arrays.removeMatching(0x88ff0000, 0xF8ff0000);
    EXPECT_FALSE(arrays.hasArray(0x88ff0001));
    EXPECT_FALSE(arrays.hasArray(0x88ff0002));
    EXPECT_TRUE(arrays.hasArray(0xa0ff0001));
    EXPECT_TRUE(arrays.hasU32(0x08ff0003));
    EXPECT_TRUE(arrays.hasBool(0x00ff0005));
    EXPECT_EQ(5u, arrays.fieldCount());

    message u32s = build();
    u32s.removeMatching(0x08ff0000, 0xF8ff0000);
    EXPECT_FALSE(u32s.hasU32(0x08ff0003));
    EXPECT_TRUE(u32s.hasU32(0x08fe0001));
    EXPECT_TRUE(u32s.hasBool(0x00ff0005));

    message empty;
    // A zero mask matches every key, but there is nothing to remove, and the message keeps the
    // common empty body. This differs from removeU32, which gives even an empty message its own
    // body.
    empty.removeMatching(0, 0);
    EXPECT_EQ(nv::emptyMessageBody(), empty.getBody());
}

TEST(MessageVocabulary, NamesAndValuesAreComplete)
{
    // The lookup is part of the row because the tables reuse numbers: 0xfe0004 is STD_GETALLNO as
    // a field, CMD_GETALL as a command and ERROR_UNKNOWNID as an error. Field numbers are given
    // here without type bits.
    struct Row {
        const char* (*lookup)(uint32_t);
        uint32_t value;
        const char* name;
    };
    const Row rows[] = {
        {nv::systemFieldName, 0xff0001, "SYS_TO"},
        {nv::systemFieldName, 0xff0002, "SYS_FROM"},
        {nv::systemFieldName, 0xff0003, "SYS_TYPE"},
        {nv::systemFieldName, 0xff0004, "SYS_STATUS"},
        {nv::systemFieldName, 0xff0005, "SYS_REPLYEXP"},
        {nv::systemFieldName, 0xff0006, "SYS_REQID"},
        {nv::systemFieldName, 0xff0007, "SYS_CMD"},
        {nv::systemFieldName, 0xff0008, "SYS_ERRNO"},
        {nv::systemFieldName, 0xff0009, "SYS_ERRSTR"},
        {nv::systemFieldName, 0xff000a, "SYS_USER"},
        {nv::systemFieldName, 0xff000b, "SYS_POLICY"},
        {nv::systemFieldName, 0xff000d, "SYS_CTRL"},
        {nv::systemFieldName, 0xff000f, "SYS_CTRL_ARG"},
        {nv::systemFieldName, 0xff0010, "SYS_USER_ID"},
        {nv::systemFieldName, 0xff0011, "SYS_NOTIFYCMD"},
        {nv::systemFieldName, 0xff0012, "SYS_ORIGINATOR"},
        {nv::systemFieldName, 0xff0013, "SYS_RADDR6"},
        {nv::standardFieldName, 0xfe0001, "STD_ID"},
        {nv::standardFieldName, 0xfe0002, "STD_OBJS"},
        {nv::standardFieldName, 0xfe0003, "STD_GETALLID"},
        {nv::standardFieldName, 0xfe0004, "STD_GETALLNO"},
        {nv::standardFieldName, 0xfe0005, "STD_NEXTID"},
        {nv::standardFieldName, 0xfe0006, "STD_UNDOID"},
        {nv::standardFieldName, 0xfe0007, "STD_DYNAMIC"},
        {nv::standardFieldName, 0xfe0008, "STD_INACTIVE"},
        {nv::standardFieldName, 0xfe0009, "STD_DESCR"},
        {nv::standardFieldName, 0xfe000a, "STD_DISABLED"},
        {nv::standardFieldName, 0xfe000b, "STD_FINISHED"},
        {nv::standardFieldName, 0xfe000c, "STD_FILTER"},
        {nv::standardFieldName, 0xfe000d, "STD_PRESET"},
        {nv::standardFieldName, 0xfe000e, "STD_PAGENO"},
        {nv::standardFieldName, 0xfe000f, "STD_PAGE"},
        {nv::standardFieldName, 0xfe0010, "STD_NAME"},
        {nv::standardFieldName, 0xfe0011, "STD_INTERVAL"},
        {nv::standardFieldName, 0xfe0012, "STD_VERSION"},
        {nv::standardFieldName, 0xfe0013, "STD_DEAD"},
        {nv::standardFieldName, 0xfe0014, "STD_COUNT"},
        {nv::standardFieldName, 0xfe0015, "STD_GETALL_COOKIE"},
        {nv::standardFieldName, 0xfe0016, "STD_QUERY"},
        {nv::standardFieldName, 0xfe0017, "STD_QUERY_OP"},
        {nv::standardFieldName, 0xfe0018, "STD_MAXOBJS"},
        {nv::standardFieldName, 0xfe0019, "STD_OBJ_COUNT"},
        {nv::standardFieldName, 0xfe001a, "STD_CLASS"},
        {nv::standardFieldName, 0xfe001b, "STD_SNMP_QUERY"},
        {nv::commandName, 0xfe0000, "CMD_NOOP"},
        {nv::commandName, 0xfe0001, "CMD_GETPOLICIES"},
        {nv::commandName, 0xfe0002, "CMD_GETOBJ"},
        {nv::commandName, 0xfe0003, "CMD_SETOBJ"},
        {nv::commandName, 0xfe0004, "CMD_GETALL"},
        {nv::commandName, 0xfe0005, "CMD_ADDOBJ"},
        {nv::commandName, 0xfe0006, "CMD_REMOVEOBJ"},
        {nv::commandName, 0xfe0007, "CMD_MOVEOBJ"},
        {nv::commandName, 0xfe0008, "CMD_SETFORM"},
        {nv::commandName, 0xfe000b, "CMD_NOTIFY"},
        {nv::commandName, 0xfe000d, "CMD_GET"},
        {nv::commandName, 0xfe000e, "CMD_SET"},
        {nv::commandName, 0xfe000f, "CMD_START"},
        {nv::commandName, 0xfe0010, "CMD_POLL"},
        {nv::commandName, 0xfe0011, "CMD_CANCEL"},
        {nv::commandName, 0xfe0012, "CMD_SUBSCRIBE"},
        {nv::commandName, 0xfe0013, "CMD_UNSUBSCRIBE"},
        {nv::commandName, 0xfe0014, "CMD_DISCONNECTED"},
        {nv::commandName, 0xfe0015, "CMD_GETCOUNT"},
        {nv::commandName, 0xfe0016, "CMD_RESET"},
        {nv::errorName, 0, "ERROR_OK"},
        {nv::errorName, 0xfe0001, "ERROR_UNKNOWN"},
        {nv::errorName, 0xfe0002, "ERROR_BRKPATH"},
        {nv::errorName, 0xfe0003, "ERROR_NOTIMP"},
        {nv::errorName, 0xfe0004, "ERROR_UNKNOWNID"},
        {nv::errorName, 0xfe0005, "ERROR_MISSING"},
        {nv::errorName, 0xfe0006, "ERROR_FAILED"},
        {nv::errorName, 0xfe0007, "ERROR_EXISTS"},
        {nv::errorName, 0xfe0009, "ERROR_NOTALLOWED"},
        {nv::errorName, 0xfe000a, "ERROR_TOOBIG"},
        {nv::errorName, 0xfe000b, "ERROR_UNKNOWNNEXTID"},
        {nv::errorName, 0xfe000c, "ERROR_BUSY"},
        {nv::errorName, 0xfe000d, "ERROR_TIMEOUT"},
        {nv::errorName, 0xfe000e, "ERROR_TOOMUCH"},
    };
    for (const Row& r : rows) {
        const char* name = r.lookup(r.value);
        // Stops at the first missing name and prints its number in hex.
        ASSERT_NE(nullptr, name) << std::hex << r.value;
        EXPECT_STREQ(r.name, name);
    }
    // Gaps in the numbering must return null and not a neighbour's name, because the dump relies
    // on that to fall back to forms such as sys::12.
    const uint32_t unnamed[] = {0xff000c, 0xff000e, 0xfe0017};
    EXPECT_EQ(nullptr, nv::systemFieldName(unnamed[0]));
    EXPECT_EQ(nullptr, nv::systemFieldName(unnamed[1]));
    EXPECT_EQ(nullptr, nv::commandName(unnamed[2])) << "the object layer's command has no name";
    EXPECT_EQ(nullptr, nv::errorName(0xfe0008));
    // These numbers are what SYS_TYPE and SYS_STATUS fields carry, so they have to stay fixed even
    // if the enumerators are reordered.
    EXPECT_EQ(1u, uint32_t(TYPE_REQUEST));
    EXPECT_EQ(2u, uint32_t(TYPE_REPLY));
    EXPECT_EQ(1u, uint32_t(STATUS_OK));
    EXPECT_EQ(2u, uint32_t(STATUS_ERROR));
}
