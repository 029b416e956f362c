// An object set: its objects are counted while they live, its drop takes
// every one that was not kept at once (their blocks go back whole), and a
// kept object lives on, with its block, until it is deleted.
#include <stdint.h>
#include <string.h>

#include <algorithm>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/block_object.h"
#include "foundation/object_set.h"
#include "foundation/vector.h"

// Under the address sanitizer a list out of a set is a heap block, and a
// set's list released or dropped is poisoned.
#if defined(__SANITIZE_ADDRESS__)
#define LISTS_POISONED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define LISTS_POISONED 1
#endif
#endif
#if defined(LISTS_POISONED)
#include <sanitizer/asan_interface.h>
#endif

namespace {

struct Part : BlockObject {
    explicit Part(uint32_t v) : value(v) {}
    virtual ~Part() {}
    virtual uint32_t twice() const { return value * 2; }
    uint32_t value;
};
struct Byte : BlockObject {
    unsigned char value = 5;
};
struct WidePart : Part {
    explicit WidePart(uint32_t v) : Part(v) {}
    uint32_t twice() const override { return value * 2 + words[5]; }
    uint32_t words[30] = {};
};

// An object of a given size and alignment whose bytes a test fills (the
// base is empty: the bytes are the whole object).
template <size_t Size, size_t Alignment> struct alignas(Alignment) Filled : BlockObject {
    unsigned char bytes[Size];
    static unsigned char* make() { return reinterpret_cast<unsigned char*>(new Filled); }
    static void destroy(unsigned char* object) { delete reinterpret_cast<Filled*>(object); }
};
struct Kind {
    size_t size;
    size_t alignment;
    unsigned char* (*make)();
    void (*destroy)(unsigned char*);
};
template <class T> constexpr Kind kindOf() { return Kind{sizeof(T), alignof(T), &T::make, &T::destroy}; }

// A set's objects, of every size and alignment a type may ask, lie in its
// blocks at their type's alignment (and at least 4, where a kept mark
// lies), each inside one block and none over another, whether the block
// being cut from has room or the cut moves on to a new one; a text cut
// between them leaves them aligned still.
TEST(ObjectSets, ASetsObjectsLieAlignedInsideItsBlocksAndApart)
{
    const Kind kinds[] = {
        kindOf<Filled<1, 1>>(),    kindOf<Filled<12, 4>>(),   kindOf<Filled<24, 8>>(),
        kindOf<Filled<32, 16>>(),  kindOf<Filled<1000, 8>>(), // near the longest short cut
        kindOf<Filled<1500, 4>>(),                            // longer, still sharing blocks
    };
    const struct {
        const char* what;
        std::vector<size_t> order; // of kinds, again and again
        size_t textsBetween;       // a text of 1 to this many bytes before each object
    } cases[] = {
        {"one byte each", {0}, 0},
        {"sizes asking 4, 8 and 16 in turn", {1, 2, 3, 2, 1, 0}, 0},
        {"short and long cuts mixed", {0, 4, 3, 5, 1}, 0},
        {"texts of odd lengths between", {3, 2, 1}, 7},
    };
    const size_t count = 3000;
    const uintptr_t blockMask = ~uintptr_t(16 * 1024 - 1);
    for (const auto& c : cases) {
        const size_t before = BlockObject::live();
        ObjectSet set;
        ASSERT_TRUE(set.open());
        struct Made {
            const Kind* kind;
            unsigned char* at;
            unsigned char fill;
        };
        std::vector<Made> made;
        for (size_t i = 0; i < count; ++i) {
            if (c.textsBetween) {
                ASSERT_NE(nullptr, ObjectSet::copyText("odd text", 1 + i % c.textsBetween)) << c.what;
            }
            const Kind& k = kinds[c.order[i % c.order.size()]];
            made.push_back(Made{&k, k.make(), static_cast<unsigned char>(i * 7 + 1)});
            memset(made.back().at, made.back().fill, k.size);
        }
        set.close();
        EXPECT_EQ(count, set.objects()) << c.what;
        EXPECT_EQ(before + count, BlockObject::live()) << c.what;
        // Kept first: a block's kept marks are written then, where no
        // object may lie.
        std::vector<Made> kept;
        for (size_t i = 0; i < made.size(); i += 499) {
            EXPECT_TRUE(ObjectSet::keep(made[i].at)) << c.what << ", object " << i;
            kept.push_back(made[i]);
        }
        for (size_t i = 0; i < made.size(); ++i) {
            const Made& m = made[i];
            const uintptr_t at = reinterpret_cast<uintptr_t>(m.at);
            EXPECT_EQ(0u, at % std::max<size_t>(m.kind->alignment, 4)) << c.what << ", object " << i;
            EXPECT_EQ(at & blockMask, (at + m.kind->size - 1) & blockMask) << c.what << ", object " << i;
            EXPECT_TRUE(set.holdsObject(m.at)) << c.what << ", object " << i;
            unsigned char* end = m.at + m.kind->size;
            EXPECT_EQ(end, std::find_if(m.at, end, [&](unsigned char b) { return b != m.fill; }))
                << c.what << ", object " << i << ": its bytes were written over";
        }
        std::vector<Made> byPlace = made;
        std::sort(byPlace.begin(), byPlace.end(), [](const Made& a, const Made& b) { return a.at < b.at; });
        for (size_t i = 1; i < byPlace.size(); ++i)
            EXPECT_LE(byPlace[i - 1].at + byPlace[i - 1].kind->size, byPlace[i].at) << c.what << ": objects overlap";

        set.drop();
        EXPECT_EQ(before + kept.size(), BlockObject::live()) << c.what;
        for (const Made& m : kept) {
            EXPECT_EQ(m.fill, m.at[m.kind->size - 1]) << c.what << ": a kept object's bytes";
            m.kind->destroy(m.at);
        }
        EXPECT_EQ(before, BlockObject::live()) << c.what;
    }
}

TEST(ObjectSets, ADropTakesEveryObjectNotKeptAndTheirBlocksWhole)
{
    const struct {
        const char* name;
        std::vector<size_t> kept;
        std::vector<size_t> deletedBefore; // as a set's refused objects are
    } cases[] = {
        {"nothing kept", {}, {}},
        {"some deleted before the drop", {}, {1, 2, 700}},
        {"one kept", {0}, {}},
        {"kept in several blocks, some deleted", {5, 1000, 1999}, {6, 1001}},
        {"kept, then deleted before the drop", {10, 11}, {10}},
    };
    const size_t count = 2000;
    for (const auto& c : cases) {
        const size_t before = BlockObject::live();
        const size_t keptBlocksBefore = BlockCutter::keptBlocks();
        ObjectSet set;
        ASSERT_TRUE(set.open());
        ObjectSet other;
        EXPECT_FALSE(other.open()) << "one set open at a time";
        std::vector<Part*> parts;
        for (uint32_t i = 0; i < count; ++i)
            parts.push_back(i % 5 ? new Part(i) : new WidePart(i));
        set.close();
        Part* outside = new Part(7); // made with no set open: its own count
        EXPECT_EQ(count, set.objects()) << c.name;
        EXPECT_GT(set.blocks(), 3u) << c.name;
        EXPECT_FALSE(ObjectSet::keep(outside)) << c.name;
        for (size_t k : c.kept)
            EXPECT_TRUE(ObjectSet::keep(dynamic_cast<void*>(parts[k]))) << c.name;
        if (!c.kept.empty()) {
            EXPECT_FALSE(ObjectSet::keep(parts[c.kept[0]])) << c.name << ": kept twice";
        }
        for (size_t d : c.deletedBefore) {
            delete parts[d];
            parts[d] = nullptr;
        }
        EXPECT_EQ(count - c.deletedBefore.size(), set.objects()) << c.name;

        set.drop();
        std::vector<size_t> alive;
        for (size_t k : c.kept)
            if (parts[k])
                alive.push_back(k);
        EXPECT_EQ(before + 1 + alive.size(), BlockObject::live()) << c.name << ": the dropped objects are gone";
        EXPECT_EQ(0u, set.blocks()) << c.name;
        EXPECT_LE(BlockCutter::keptBlocks(), keptBlocksBefore + alive.size())
            << c.name << ": only kept objects' blocks stay";
        EXPECT_LE(keptBlocksBefore + (alive.empty() ? 0 : 1), BlockCutter::keptBlocks()) << c.name;
        EXPECT_EQ(0u, set.objects());
        for (size_t k : alive) {
            EXPECT_TRUE(ObjectSet::isKept(parts[k])) << c.name;
            EXPECT_EQ(k * 2, parts[k]->twice()) << c.name << ", kept object " << k;
        }
        for (size_t k : alive)
            delete parts[k];
        delete outside;
        EXPECT_EQ(keptBlocksBefore, BlockCutter::keptBlocks()) << c.name;
        EXPECT_EQ(before, BlockObject::live()) << c.name;
    }
}

// A set is dropped when it goes, and opened again after a drop its new
// objects are counted apart from what it kept before.
TEST(ObjectSets, ASetDroppedAndOpenedAgainCountsOnlyItsNewObjects)
{
    const size_t before = BlockObject::live();
    Part* kept = nullptr;
    {
        ObjectSet set;
        set.open();
        kept = new Part(21);
        new Part(22); // left to the drop
        set.close();
        EXPECT_TRUE(ObjectSet::keep(kept));
        set.drop();
        ASSERT_TRUE(set.open());
        for (uint32_t i = 0; i < 100; ++i)
            new Part(i);
        EXPECT_EQ(100u, set.objects());
        EXPECT_EQ(0u, set.keptObjects());
        // Objects of a byte each, one after another: each may be kept.
        Byte* bytes[3] = {new Byte, new Byte, new Byte};
        EXPECT_TRUE(ObjectSet::keep(bytes[1]));
        EXPECT_TRUE(ObjectSet::keep(bytes[2]));
        EXPECT_FALSE(ObjectSet::isKept(bytes[0]));
        set.drop();
        EXPECT_EQ(10, bytes[1]->value + bytes[2]->value);
        delete bytes[1];
        delete bytes[2];
    }
    EXPECT_EQ(before + 1, BlockObject::live());
    EXPECT_EQ(42u, kept->twice());
    EXPECT_LE(1u, BlockCutter::keptBlocks()) << "its block outlives the set";
    delete kept;
    EXPECT_EQ(before, BlockObject::live());
}

// Released instead of dropped, a set leaves every object its owners did not
// delete to them: those live on as objects of no set, with their blocks,
// and the set answers how many blocks stayed (none when all were deleted).
TEST(ObjectSets, ASetReleasedLeavesWhatOutlivesItToItsHolders)
{
    const struct {
        const char* name;
        std::vector<size_t> outliving;
    } cases[] = {
        {"every object deleted", {}},
        {"one outlives the set", {700}},
        {"several in several blocks", {0, 900, 1999}},
    };
    const size_t count = 2000;
    for (const auto& c : cases) {
        const size_t before = BlockObject::live();
        const size_t blocksBefore = BlockCutter::keptBlocks();
        std::vector<Part*> parts;
        size_t stayed = 0;
        {
            ObjectSet set;
            ASSERT_TRUE(set.open());
            for (uint32_t i = 0; i < count; ++i)
                parts.push_back(i % 5 ? new Part(i) : new WidePart(i));
            set.close();
            for (size_t i = 0; i < count; ++i)
                if (std::find(c.outliving.begin(), c.outliving.end(), i) == c.outliving.end()) {
                    delete parts[i];
                    parts[i] = nullptr;
                }
            stayed = set.release();
        }
        EXPECT_EQ(c.outliving.empty() ? 0u : 1u, std::min<size_t>(stayed, 1)) << c.name;
        EXPECT_LE(stayed, c.outliving.size()) << c.name;
        EXPECT_EQ(blocksBefore + stayed, BlockCutter::keptBlocks()) << c.name;
        EXPECT_EQ(before + c.outliving.size(), BlockObject::live()) << c.name;
        for (size_t i : c.outliving) {
            EXPECT_FALSE(ObjectSet::keep(parts[i])) << c.name << ": an object of no set now";
            EXPECT_EQ(i * 2, parts[i]->twice()) << c.name;
            delete parts[i];
        }
        EXPECT_EQ(blocksBefore, BlockCutter::keptBlocks()) << c.name;
        EXPECT_EQ(before, BlockObject::live()) << c.name;
    }
}

} // namespace

namespace {

// A hand-out may reach an object that is no set's, or no block object at
// all (on the stack, inside another object): only an object in a block of
// a set not yet ended is kept, and nothing else is read to tell.
TEST(ObjectSets, OnlyAnObjectOfALiveSetIsKeptWhateverIsAsked)
{
    struct Holder {
        uint64_t before;
        Part inside{7};
    };
    ObjectSet set;
    ASSERT_TRUE(set.open());
    Part* ofSet = new Part(1);
    Part* notKept = new Part(2);
    Holder* onHeap = new Holder(); // an operator new of its own: no set's
    set.close();
    Part* ofNoSet = new Part(3);
    Part onStack(4);
    ObjectSet other; // opened and ended: its blocks are no longer a set's
    ASSERT_TRUE(other.open());
    Part* ofEnded = new Part(5);
    other.close();
    other.release();
    const struct {
        const char* name;
        const void* object;
        bool kept;
    } cases[] = {
        {"an object of the live set", ofSet, true},
        {"the same again", ofSet, false},
        {"an object of no set", ofNoSet, false},
        {"an object of an ended set", ofEnded, false},
        {"an object on the stack", &onStack, false},
        {"an object inside a heap object", &onHeap->inside, false},
        {"null", nullptr, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.kept, ObjectSet::keepIfOfLiveSet(c.object)) << c.name;
    EXPECT_TRUE(ObjectSet::isKept(ofSet));
    EXPECT_FALSE(ObjectSet::isKept(notKept));
    EXPECT_EQ(1u, set.keptObjects());
    delete notKept;
    set.drop();
    EXPECT_EQ(2u, ofSet->twice()) << "the kept object outlives the drop";
    delete ofSet;
    delete ofNoSet;
    delete ofEnded;
    delete onHeap;
}

// A list of a set's object is cut from the set's blocks (at the size asked,
// grown there while the set is open, or settled there from a borrowed
// block), so that the load making it asks the heap nothing and the set's
// drop takes it with its owner, unread; one released before the drop gives
// its place back as any cut, and one grown once its set is closed leaves it.
// Whether the list holds nothing but its set's (goesWithItsSet) tells an
// owner left to the drop from one that must free its list.
TEST(ObjectSets, ListsOfASetsObjectsLieInItsBlocksAndGoWithIt)
{
    enum Start { CUT, BORROWED_AND_SETTLED, HEAP };
    const struct {
        const char* what;
        Start start;
        uint32_t asked;
        uint32_t whileOpen;  // elements added while the set is open
        uint32_t afterClose; // elements added after it closed
        bool releasedFirst;  // by its owner before the drop; else dropped
        bool goesWithSet;    // once every element is added
    } cases[] = {
        {"cut at the size asked", CUT, 12, 12, 0, false, true},
        {"grown past it while open", CUT, 2, 40, 0, false, true},
        {"nothing asked", CUT, 0, 0, 0, false, true},
        {"borrowed, then settled in the set", BORROWED_AND_SETTLED, 8, 5, 0, false, true},
        {"released before the drop", CUT, 16, 16, 0, true, true},
        {"grown after its set closed", CUT, 2, 2, 10, true, false},
        {"grown on the heap while open", HEAP, 0, 3, 0, true, false},
    };
    for (const auto& c : cases) {
        const size_t keptBlocksBefore = BlockCutter::keptBlocks();
        ObjectSet set;
        ASSERT_TRUE(set.open());
        // A dropped list's owner runs no destructor: the list lies in room
        // that is never destroyed, as a dropped object's members do.
        alignas(vector<uint32_t>) unsigned char room[sizeof(vector<uint32_t>)];
        vector<uint32_t>* list = new (room) vector<uint32_t>;
        if (c.start == CUT)
            list->reserveInOpenSet(c.asked);
        else if (c.start == BORROWED_AND_SETTLED)
            list->reserveForSettling(c.asked);
        for (uint32_t i = 0; i < c.whileOpen; ++i)
            list->add(i * 7 + 3);
        if (c.start == BORROWED_AND_SETTLED)
            list->settleInOpenSet();
        if (c.start == CUT && c.whileOpen <= c.asked)
            EXPECT_EQ(c.asked, list->capacity()) << c.what << ": exactly the size asked";
        if (c.start == BORROWED_AND_SETTLED)
            EXPECT_EQ(c.whileOpen, list->capacity()) << c.what << ": settled to its size";
        if (list->capacity() && c.start != HEAP)
            EXPECT_TRUE(set.holds(list->begin())) << c.what << ": in the set's blocks";
        const void* inSet = c.start != HEAP ? list->begin() : nullptr;
        set.close();
        for (uint32_t i = c.whileOpen; i < c.whileOpen + c.afterClose; ++i)
            list->add(i * 7 + 3);
        EXPECT_EQ(c.goesWithSet, list->goesWithItsSet()) << c.what;
#if !defined(LISTS_POISONED)
        // (A heap block there, whose address names no block to read.)
        if (c.afterClose)
            EXPECT_FALSE(set.holds(list->begin())) << c.what << ": grown out of the closed set";
#endif
        uint32_t wrong = 0;
        for (uint32_t i = 0; i < list->size(); ++i)
            wrong += (*list)[i] != i * 7 + 3;
        EXPECT_EQ(c.whileOpen + c.afterClose, list->size()) << c.what;
        EXPECT_EQ(0u, wrong) << c.what;
        if (c.releasedFirst)
            list->~vector<uint32_t>();
#if defined(LISTS_POISONED)
        if (inSet && c.releasedFirst)
            EXPECT_TRUE(__asan_address_is_poisoned(inSet)) << c.what << ": released";
#endif
        EXPECT_EQ(0u, set.drop()) << c.what << ": no block stays for a list";
#if defined(LISTS_POISONED)
        if (inSet && !c.releasedFirst)
            EXPECT_TRUE(__asan_address_is_poisoned(inSet)) << c.what << ": dropped";
#else
        (void)inSet;
#endif
        EXPECT_EQ(0u, set.blocks()) << c.what;
        EXPECT_EQ(keptBlocksBefore, BlockCutter::keptBlocks()) << c.what;
    }
}

} // namespace
