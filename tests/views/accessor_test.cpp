/*
 * Checks the accessors that present differently stored lists (bit masks, parallel vectors, records
 * holding two lists) as numbered elements, and the convertor that turns such a list into text. An
 * element travels through an untyped buffer: a test fills or reads it in the layout the accessor
 * expects and passes it to add() or get(). ScratchElement supplies that buffer where an element
 * needs a starting value or holds a string. The expected values are worked out by hand from small
 * sets.
 */
#include "foundation/member_type.h"
#include "foundation/vector.h"
#include "views/accessor.h"
#include "views/array_convertor.h"
#include "views/number_convertors.h"

#include "tests/views/convertor_support.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The element layout the tristate accessors read and write through a void pointer, so the order
// and the widths of the fields matter.
struct Flagged {
    uint32_t value;
    uint8_t excluded;
};

// Every element of a list as (value, excluded) through the accessor.
std::vector<std::pair<uint32_t, int>> flaggedElements(IAccessor* a, const void* list)
{
    std::vector<std::pair<uint32_t, int>> out;
    // One scratch element serves the whole loop; each get() overwrites it, so the values are
    // copied out before the next round.
    ScratchElement e(a);
    for (unsigned int i = 0; i < a->count(list); ++i) {
        a->get(list, i, e.get());
        const Flagged* f = static_cast<const Flagged*>(e.get());
        out.push_back({f->value, f->excluded});
    }
    return out;
}

TEST(Accessors, BitSets)
{
    Reference<IAccessor> bits(bitsAccessor());
    // 0x12 has bits 1 and 4 on, which are the elements expected below. Bit 4 is also set in the
    // off-bits, and it still counts as an element.
    NumberPair set = {0x12, 0x10};
    EXPECT_EQ(2u, bits->count(&set));
    uint32_t element = 0;
    bits->get(&set, 0, &element);
    EXPECT_EQ(1u, element);
    bits->get(&set, 1, &element);
    EXPECT_EQ(4u, element);
    // 37 modulo 32 is 5, so 0x20 joins 0x12 and gives 0x32.
    uint32_t five = 37; // bit numbers wrap at 32
    bits->add(&set, &five);
    EXPECT_EQ(0x32u, set.first);
    uint32_t four = 4;
    bits->add(&set, &four);
    EXPECT_EQ(0u, set.second) << "adding clears the off-bit";
    set.second = 0x8;
    bits->clear(&set);
    EXPECT_EQ(0u, set.first);
    EXPECT_EQ(0x8u, set.second) << "clear leaves the off-bits";

    Reference<IAccessor> tri(tristateBitsAccessor());
    // Here both words yield elements: 0x2 is bit 1, included, and 0x8 is bit 3, excluded.
    NumberPair triSet = {0x2, 0x8};
    EXPECT_EQ((std::vector<std::pair<uint32_t, int>>{{1, 0}, {3, 1}}), flaggedElements(tri, &triSet));
    // Excluded 5 adds 0x20 to the second word, 0x8 becoming 0x28; included 6 adds 0x40 to the
    // first, 0x2 becoming 0x42.
    Flagged excluded = {5, 1}, included = {6, 0};
    tri->add(&triSet, &excluded);
    tri->add(&triSet, &included);
    EXPECT_EQ(0x42u, triSet.first);
    EXPECT_EQ(0x28u, triSet.second);
    tri->clear(&triSet);
    EXPECT_EQ(0u, triSet.first | triSet.second);
}

TEST(Accessors, ParallelVectors)
{
    Reference<IAccessor> tri(tristateArrayAccessor());
    vector<unsigned int> lists[2];
    lists[0].add(5);
    lists[1].add(7);
    EXPECT_EQ((std::vector<std::pair<uint32_t, int>>{{5, 0}, {7, 1}}), flaggedElements(tri, lists));
    Flagged excluded = {9, 1};
    tri->add(lists, &excluded);
    EXPECT_EQ(2u, lists[1].size());

    Reference<IAccessor> pairs(pairArrayAccessor());
    vector<unsigned int> pl[2];
    // The first list is the longer one and sets the count of 2, though the second holds a single
    // value.
    pl[0].add(1);
    pl[0].add(2);
    pl[1].add(10);
    EXPECT_EQ(2u, pairs->count(pl));
    // Filled with 99 so that the expected 0 can only come from get() writing it.
    uint32_t element[2] = {99, 99};
    pairs->get(pl, 1, element);
    EXPECT_EQ(2u, element[0]);
    EXPECT_EQ(0u, element[1]) << "a missing second value reads as 0";
    pairs->clear(pl);
    EXPECT_TRUE(pl[0].empty() && pl[1].empty());

    // The number given to the accessor is the value a fresh element starts with.
    Reference<IAccessor> numbers(arrayAccessor(7));
    ScratchElement fresh(numbers);
    EXPECT_EQ(7u, *static_cast<uint32_t*>(fresh.get()));
}

TEST(Accessors, StringsAndTuples)
{
    Reference<IAccessor> strings(stringArrayAccessor());
    vector<string> names;
    {
        ScratchElement e(strings);
        *static_cast<string*>(e.get()) = "ether1";
        strings->add(&names, e.get());
        strings->get(&names, 0, e.get());
        EXPECT_EQ("ether1", str(*static_cast<string*>(e.get())));
    }
    EXPECT_EQ(1u, strings->count(&names));

    // A record with a list of numbers at 0 and a list of strings at 16.
    struct Record {
        vector<unsigned int> numbers;
        unsigned char gap[16 - sizeof(vector<unsigned int>)];
        vector<string> texts;
    } record;
    // secondPart is an offset inside an element, where the string follows the number at byte 8;
    // the other two are offsets of the lists inside the record.
    member secondPart, firstList, secondList;
    init(secondPart, 8, nullptr);
    init(firstList, 0, nullptr);
    init(secondList, static_cast<uint32_t>(offsetof(Record, texts)), nullptr);
    Reference<IAccessor> tuple(
        tupleAccessor(secondPart, arrayAccessor(3), firstList, stringArrayAccessor(), secondList));
    EXPECT_EQ(8u + sizeof(string), tuple->elementSize());
    {
        ScratchElement e(tuple);
        EXPECT_EQ(3u, *static_cast<uint32_t*>(e.get()));
        *static_cast<uint32_t*>(e.get()) = 42;
        *reinterpret_cast<string*>(static_cast<char*>(e.get()) + 8) = "x";
        // One add() splits the element: 42 goes to the numbers and "x" to the texts.
        tuple->add(&record, e.get());
        record.numbers.add(43); // one more number than texts
        EXPECT_EQ(1u, tuple->count(&record)) << "the shorter list counts";
        tuple->get(&record, 0, e.get());
        EXPECT_EQ(42u, *static_cast<uint32_t*>(e.get()));
        EXPECT_EQ("x", str(*reinterpret_cast<string*>(static_cast<char*>(e.get()) + 8)));
    }
    tuple->clear(&record);
    EXPECT_TRUE(record.numbers.empty() && record.texts.empty());
    destroy(secondPart);
    destroy(firstList);
    destroy(secondList);
}

TEST(ArrayConvertor, FormatOrderAndCategories)
{
    // The two convertors differ only in the last argument: with true a 0 element is left out of
    // the text, with false it is shown.
    Reference<IConvertor> list(arrayConvertor(arrayAccessor(0), numberConvertor(10, 0, 0xFFFFFFFFu, 0, 0), true));
    Reference<IConvertor> all(arrayConvertor(arrayAccessor(0), numberConvertor(10, 0, 0xFFFFFFFFu, 0, 0), false));
    vector<unsigned int> empty, a, b, c;
    a.add(1);
    a.add(2);
    // The assignment copies the elements, so the 3 added next goes to b alone and a stays a prefix
    // of it.
    b = a;
    b.add(3);
    c.add(0);
    c.add(5);
    EXPECT_EQ("", str(list->format(&empty)));
    EXPECT_FALSE(list->hasValue(&empty));
    EXPECT_EQ(0xFFFFFFFFu, list->getCategory(&empty));
    EXPECT_EQ("", str(list->getCategoryName(&empty)));
    EXPECT_EQ("1, 2, 3", str(list->format(&b)));
    EXPECT_EQ("5", str(list->format(&c))) << "no leading separator when the first is skipped";
    EXPECT_EQ("0, 5", str(all->format(&c)));
    // Lists compare element by element: 1, 2 comes before 1, 2, 3 because it runs out first, and
    // 0, 5 comes before 1, 2 because 0 is less than 1.
    EXPECT_TRUE(list->less(&a, &b));
    EXPECT_FALSE(list->less(&b, &a));
    EXPECT_TRUE(list->less(&empty, &a));
    EXPECT_TRUE(list->less(&c, &a));
    EXPECT_EQ(10u, list->getCategory(&a));
    EXPECT_EQ("10", str(list->getCategoryName(&a)));
    EXPECT_EQ("decimal number", str(list->describe()));
    EXPECT_FALSE(list->validate("1"));
    list->clear(&a);
    EXPECT_EQ(2u, a.size()) << "lists are edited element by element, never cleared as one text";
}

} // namespace
