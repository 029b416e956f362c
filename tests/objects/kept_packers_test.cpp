// A field packer that a descriptor set made and handed out (as a filter
// keeps its slot's packer after a second login) outlives the set's drop and
// still packs and unpacks, while the packers the set kept to itself go with
// it, unread. The kinds are those made one per holder: a shared packer
// (api/packer/shared_field.h) belongs to no set.
#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/block_object.h"
#include "foundation/object_set.h"
#include "api/packer/held_field.h"
#include "api/packer/shared_field.h"
#include "kwt/model/filter_factory.h"
#include "kwt/model/filter_predicate.h"
#include "tests/objects/field_fixture.h"
#include "tests/objects/test_type.h"
#include "tests/objects/typed_record.h"

namespace {

const uint32_t HANDED_ID = 0x21;

TEST(KeptPackers, AHandedOutPackerOutlivesItsSetAndStillPacks)
{
    const struct {
        const char* name;
        std::function<IField*(FieldRecord&)> make;
        std::function<void(FieldRecord&)> fill;
        std::function<bool(const FieldRecord&, const FieldRecord&)> same;
    } cases[] = {
        {"flag", [](FieldRecord& r) { return fldFlag(memberOf(r, r.flag), nv::u32_id(HANDED_ID), 4); },
         [](FieldRecord& r) { r.flag = 1; },
         [](const FieldRecord& a, const FieldRecord& b) { return a.flag == b.flag; }},
        {"inverted bool", [](FieldRecord& r) { return fldInvBool(memberOf(r, r.flag), nv::bool_id(HANDED_ID)); },
         [](FieldRecord& r) { r.flag = 1; },
         [](const FieldRecord& a, const FieldRecord& b) { return a.flag == b.flag; }},
        {"number pair",
         [](FieldRecord& r) {
             return fldNumberPair(memberOf(r, r.pair), nv::u32_id(HANDED_ID), nv::u32_id(HANDED_ID + 1));
         },
         [](FieldRecord& r) {
             r.pair = NumberPair{17, 4000000000u};
         },
         [](const FieldRecord& a, const FieldRecord& b) {
             return a.pair.first == b.pair.first && a.pair.second == b.pair.second;
         }},
        {"number list", [](FieldRecord& r) { return fldArray(memberOf(r, r.numbers), nv::u32_array_id(HANDED_ID)); },
         [](FieldRecord& r) {
             r.numbers = u32s({3, 1, 4, 1, 5});
         },
         [](const FieldRecord& a, const FieldRecord& b) { return a.numbers == b.numbers; }},
        {"raw bytes", [](FieldRecord& r) { return fldRaw(memberOf(r, r.raw), nv::raw_id(HANDED_ID)); },
         [](FieldRecord& r) {
             for (unsigned char byte : {9, 8, 7, 0, 255})
                 r.raw.add(byte);
         },
         [](const FieldRecord& a, const FieldRecord& b) { return a.raw == b.raw; }},
    };
    for (const auto& c : cases) {
        const size_t before = BlockObject::live();
        FieldRecord record;
        Reference<IField> held;
        {
            ObjectSet set;
            ASSERT_TRUE(set.open());
            // The set's own packers, as its slots hold them: enough to fill
            // several blocks around the one handed out.
            for (int i = 0; i < 400; ++i)
                c.make(record)->addRef();
            held = c.make(record);
            for (int i = 0; i < 400; ++i)
                c.make(record)->addRef();
            set.close();
            EXPECT_TRUE(ObjectSet::keep(dynamic_cast<void*>(held.get()))) << c.name;
            set.drop();
        }
        EXPECT_EQ(before + 1, BlockObject::live()) << c.name << ": the set's own packers went with it";
        c.fill(record);
        nv::message msg;
        held->pack(msg, &record);
        FieldRecord back;
        held->unpack(msg, &back);
        EXPECT_TRUE(c.same(record, back)) << c.name;
        held = nullptr;
        EXPECT_EQ(before, BlockObject::live()) << c.name;
    }
}

} // namespace

namespace {

// Packers shared by shape (api/packer/shared_field.h) made while a set is
// open are the set's: they serve only that set, no holder outside it gets
// one, and the set's drop takes them out of the cache with the set, so no
// later holder is handed a dropped packer.
TEST(KeptPackers, ASetsSharedPackersServeOnlyItAndGoWithIt)
{
    FieldRecord record;
    auto number = [&](uint32_t id) { return fldNumber(memberOf(record, record.number), nv::u32_id(id)); };
    const uint32_t shapes = 40;
    Reference<IField> outside(number(HANDED_ID + 100)); // of no set, before the set
    const uint32_t distinctBefore = sharedFieldsDistinct();
    {
        ObjectSet set;
        ASSERT_TRUE(set.open());
        IField* first = number(HANDED_ID + 100);
        EXPECT_NE(outside.get(), first) << "a set shares no packer of no set";
        EXPECT_EQ(first, number(HANDED_ID + 100)) << "but shares its own";
        for (uint32_t i = 0; i < shapes; ++i)
            for (int holder = 0; holder < 3; ++holder)
                number(HANDED_ID + 200 + i)->addRef(); // the set's slots, never released
        set.close();
        Reference<IField> meanwhile(number(HANDED_ID + 200));
        EXPECT_TRUE(meanwhile->getReferenceCount() == 1) << "outside the set a packer of its own";
        set.drop();
        // The set's rows went with it; the packer made meanwhile holds one,
        // and the one of no set lost its row to the set's first packer.
        EXPECT_EQ(distinctBefore, sharedFieldsDistinct());
    }
    // Asked for again, every shape gets a live packer that packs.
    record.number = 4321;
    for (uint32_t i = 0; i < shapes; ++i) {
        Reference<IField> again(number(HANDED_ID + 200 + i));
        nv::message msg;
        again->pack(msg, &record);
        EXPECT_EQ(4321u, msg.getU32(nv::u32_id(HANDED_ID + 200 + i).key(), 0)) << i;
    }
    Reference<IField> anew(number(HANDED_ID + 100));
    EXPECT_NE(outside.get(), anew.get()) << "a packer that lost its row lives on unshared";
    EXPECT_EQ(anew.get(), number(HANDED_ID + 100)) << "and a new one of no set is shared again";
}

// Which asks for a shared packer find the one made before, and so how many
// packers a load makes, follows from the shapes asked for alone, never from
// where their member types lie: with a number type of the same size at
// another address, number and text packers asked for in turn are found,
// and displace each other, exactly alike. More shapes than the lookup
// keeps, so that some displace others.
TEST(KeptPackers, WhichPackersAreSharedDoesNotDependOnWhereTheMemberTypeLies)
{
    static member_type elsewhere = *memberTypeOf<uint32_t>();
    const struct {
        const char* what;
        member_type* numberType;
    } cases[] = {
        {"the number type", memberTypeOf<uint32_t>()},
        {"a copy of it at another address", &elsewhere},
    };
    const uint32_t shapes = 1500;
    std::vector<bool> firstFound;
    for (const auto& c : cases) {
        FieldRecord record;
        auto packer = [&](uint32_t i) {
            const nv::u32_id id(HANDED_ID + 300 + i / 2);
            return i % 2 ? fldString(memberOf(record, record.text), nv::string_id(id.number))
                         : fldNumber(memberOf(record, record.number, c.numberType), id);
        };
        std::vector<Reference<IField>> held;
        for (uint32_t i = 0; i < shapes; ++i)
            held.push_back(packer(i));
        std::vector<bool> found;
        for (uint32_t i = 0; i < shapes; ++i) {
            Reference<IField> again(packer(i));
            found.push_back(again.get() == held[i].get());
        }
        const size_t shared = static_cast<size_t>(std::count(found.begin(), found.end(), true));
        EXPECT_GT(shared, 0u) << c.what;
        EXPECT_LT(shared, found.size()) << c.what << ": some shapes displaced others";
        if (firstFound.empty())
            firstFound = found;
        else
            EXPECT_TRUE(found == firstFound) << c.what << ": other shapes were found again";
    }
}

// A slot counts the packer it binds unless the packer's set does. The
// shared packer a set just looked up or made is known to be the set's
// without a read of it; once the set has ended, the same packer, kept by a
// holder outside, is counted by whoever binds it again, and given back.
TEST(KeptPackers, ASlotCountsASharedPackerOnlyOutsideTheSetThatHeldIt)
{
    FieldRecord record;
    auto number = [&](uint32_t id) { return fldNumber(memberOf(record, record.number), nv::u32_id(id)); };
    Reference<IField> kept;
    {
        ObjectSet set;
        ASSERT_TRUE(set.open());
        IField* made = number(HANDED_ID + 300);
        ASSERT_EQ(made, number(HANDED_ID + 300));
        const auto held = made->getReferenceCount();
        {
            NumSlot bound("in the set");
            bound.field(made);
            EXPECT_EQ(held, made->getReferenceCount()) << "the set counts it for its slots";
            bound.field(nullptr);
            EXPECT_EQ(held, made->getReferenceCount());
        }
        kept = made;
        set.close();
        set.drop();
    }
    const auto outside = kept->getReferenceCount();
    NumSlot bound("after the set");
    bound.field(kept.get());
    EXPECT_EQ(outside + 1, kept->getReferenceCount()) << "bound after its set's end, the slot counts it";
    bound.field(nullptr);
    EXPECT_EQ(outside, kept->getReferenceCount());
}

// A packer that wraps another (a negation's, a union's) holds it as a slot
// holds its own: counted unless the set counts it. Handed out after all, it
// counts it from then on, and the wrapped packer outlives the set with it.
TEST(KeptPackers, AWrappersHeldPackerIsCountedOnlyWhereItsSetDoesNot)
{
    FieldRecord record;
    record.number = 77;
    auto number = [&](uint32_t id) { return fldNumber(memberOf(record, record.number), nv::u32_id(id)); };
    HeldField handedOut;
    {
        ObjectSet set;
        ASSERT_TRUE(set.open());
        IField* made = number(HANDED_ID + 400);
        const auto held = made->getReferenceCount();
        {
            HeldField ofSet(made);
            EXPECT_FALSE(ofSet.counts());
            EXPECT_EQ(held, made->getReferenceCount()) << "the set counts it for its holders";
        }
        EXPECT_EQ(held, made->getReferenceCount());
        handedOut.hold(made);
        handedOut.keepHandedOut();
        EXPECT_TRUE(handedOut.counts());
        EXPECT_EQ(held + 1, made->getReferenceCount());
        set.close();
        set.drop();
    }
    nv::message msg;
    handedOut->pack(msg, &record);
    EXPECT_EQ(77u, msg.getU32(nv::u32_id(HANDED_ID + 400).key(), 0)) << "kept past the set's drop";
    // With no set open, a packer of no set: counted, and given back.
    Reference<IField> outside(number(HANDED_ID + 401));
    const auto before = outside->getReferenceCount();
    {
        HeldField counted(outside.get());
        EXPECT_TRUE(counted.counts());
        EXPECT_EQ(before + 1, outside->getReferenceCount());
    }
    EXPECT_EQ(before, outside->getReferenceCount());
}

} // namespace

namespace {

// A slot's filter that asks the device ("hardfilter") holds the slot's
// field packer after the slot is gone: the slots made while a set was open
// go with the set (the type deleted as before the drop), and the packer the
// filter holds stays, with the packer it packs through, still packing the
// filter's request.
TEST(KeptPackers, AFiltersPackerOutlivesItsSlotsSetAndStillPacks)
{
    const struct {
        const char* slot;
        const char* operand;
        size_t held; // packers the filter holds, its own included
    } cases[] = {
        {"{type:'network', name:'n', id:'u1', maskid:'u2', hardfilter:1}", "10.0.0.0/8", 1},
        {"{type:'network6', name:'n', id:'a1', maskid:'u2', hardfilter:1}", "2001:db8::/32", 1},
        {"{type:'addr', name:'n', id:'m5', allow:'46', hardfilter:1}", "10.1.2.3", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.slot);
        const size_t before = BlockObject::live();
        const size_t keptBefore = BlockCutter::keptBlocks();
        Reference<FilterFactory> filter;
        {
            ObjectSet set;
            ASSERT_TRUE(set.open());
            std::unique_ptr<Typed> typed(new Typed(c.slot));
            set.close();
            ASSERT_TRUE(typed->realized);
            ASSERT_NE(nullptr, typed->slot("n"));
            // As a table asks for its column's filter, the set closed.
            filter = typed->slot("n")->filterFactory();
            ASSERT_TRUE(filter && filter->hasHardFilter());
            typed.reset();
            EXPECT_EQ(c.held, set.keptObjects()) << "the packer the filter holds";
            set.drop();
        }
        EXPECT_EQ(before + c.held, BlockObject::live()) << "only the filter's packer outlives the set";
        EXPECT_GT(BlockCutter::keptBlocks(), keptBefore);
        vector<unsigned int> operators;
        filter->listOperators(operators);
        ASSERT_FALSE(operators.empty());
        Reference<FilterPredicate> asked(filter->makePredicate(operators[0], string(c.operand)));
        EXPECT_TRUE(asked) << "the request is packed by the kept packer";
        asked = nullptr;
        filter = nullptr;
        EXPECT_EQ(before, BlockObject::live());
        EXPECT_EQ(keptBefore, BlockCutter::keptBlocks());
    }
}

} // namespace
