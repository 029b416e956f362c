// Counted blocks: every cut is aligned and keeps its bytes while others
// come and go, a block goes back to the heap with its last cut, and a long
// cut takes a block of its own.
#include <stdint.h>
#include <string.h>

#include <algorithm>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/block_object.h"
#include "foundation/counted_blocks.h"
#include "foundation/descriptor_blocks.h"
#include "foundation/shared_text.h"
#include "foundation/vector.h"

// Under the address sanitizer every object is a heap block of its own.
#if defined(__SANITIZE_ADDRESS__)
#define OBJECTS_FROM_HEAP 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define OBJECTS_FROM_HEAP 1
#endif
#endif
#if defined(OBJECTS_FROM_HEAP)
#include <sanitizer/asan_interface.h>
#endif

namespace {

struct Cut {
    unsigned char* at;
    size_t size;
    unsigned char seed;
};

void fill(const Cut& c)
{
    for (size_t i = 0; i < c.size; ++i)
        c.at[i] = static_cast<unsigned char>(c.seed + i * 7);
}

bool intact(const Cut& c)
{
    for (size_t i = 0; i < c.size; ++i)
        if (c.at[i] != static_cast<unsigned char>(c.seed + i * 7))
            return false;
    return true;
}

TEST(CountedBlocks, CutsKeepTheirBytesAndAlignmentWhileOthersAreReleased)
{
    // Sizes around the pointer, the alignment, a block's quarter and its room.
    const size_t sizes[] = {0, 1, 7, 8, 9, 15, 16, 17, 72, 1000, 4050, 4100, 16384, 40000};
    for (size_t alignment : {size_t(1), size_t(8), size_t(16)}) {
        BlockCutter cutter(alignment);
        std::vector<Cut> cuts;
        for (int round = 0; round < 30; ++round)
            for (size_t n : sizes) {
                Cut c = {static_cast<unsigned char*>(cutter.cut(n)), n, static_cast<unsigned char>(round * 31 + n)};
                ASSERT_NE(nullptr, c.at);
                EXPECT_EQ(0u, reinterpret_cast<uintptr_t>(c.at) % alignment) << n;
                fill(c);
                cuts.push_back(c);
            }
        // Every third released, then as many new ones cut among the rest.
        for (size_t i = 0; i < cuts.size(); i += 3)
            BlockCutter::release(cuts[i].at);
        for (size_t i = 0; i < cuts.size(); i += 3) {
            cuts[i].at = static_cast<unsigned char*>(cutter.cut(cuts[i].size));
            cuts[i].seed = static_cast<unsigned char>(cuts[i].seed + 1);
            fill(cuts[i]);
        }
        for (size_t i = 0; i < cuts.size(); ++i)
            EXPECT_TRUE(intact(cuts[i])) << "alignment " << alignment << ", cut " << i << " of " << cuts[i].size;
        EXPECT_GT(cutter.blocks(), 20u);
        for (const Cut& c : cuts)
            BlockCutter::release(c.at);
        // Only the block being cut from stays, and goes when left.
        EXPECT_EQ(1u, cutter.blocks()) << alignment;
        cutter.leave();
        EXPECT_EQ(0u, cutter.blocks()) << alignment;
    }
}

// Objects and texts share one cutter: each cut keeps its own alignment
// (the cutter's or less), a cut of a smaller alignment takes no padding of
// the larger one, and both kinds go back with their blocks.
TEST(CountedBlocks, CutsOfDifferentAlignmentsShareBlocksAndKeepTheirOwn)
{
    BlockCutter cutter(16);
    // (size, alignment) in turn: an object, then its texts, as a slot is made.
    const struct {
        size_t size;
        size_t alignment;
    } turns[] = {{72, 16}, {5, 8}, {13, 8}, {1, 1}, {40, 16}, {9, 8}, {3000, 8}, {24, 16}, {4200, 16}, {2, 8}};
    std::vector<Cut> cuts;
    for (int round = 0; round < 200; ++round)
        for (const auto& t : turns) {
            unsigned char* at = static_cast<unsigned char*>(cutter.cut(t.size, t.alignment));
            ASSERT_NE(nullptr, at);
            EXPECT_EQ(0u, reinterpret_cast<uintptr_t>(at) % t.alignment) << t.size << " at " << t.alignment;
            // Within a block, the cut starts at the first place its own
            // alignment allows after the previous cut: nothing between them.
            if (!cuts.empty() && t.size < 1000 && cuts.back().size < 1000) {
                const uintptr_t end = reinterpret_cast<uintptr_t>(cuts.back().at) + cuts.back().size;
                const uintptr_t here = reinterpret_cast<uintptr_t>(at);
                if (here >= end && here - end < 64) {
                    EXPECT_LT(here - end, t.alignment) << t.size << " at " << t.alignment;
                }
            }
            Cut c = {at, t.size, static_cast<unsigned char>(round * 7 + t.size)};
            fill(c);
            cuts.push_back(c);
        }
    for (size_t i = 0; i < cuts.size(); i += 2)
        BlockCutter::release(cuts[i].at);
    for (size_t i = 1; i < cuts.size(); i += 2)
        EXPECT_TRUE(intact(cuts[i])) << i;
    for (size_t i = 1; i < cuts.size(); i += 2)
        BlockCutter::release(cuts[i].at);
    EXPECT_EQ(1u, cutter.blocks());
    cutter.leave();
    EXPECT_EQ(0u, cutter.blocks());
}

TEST(CountedBlocks, ABlockGoesOnlyWhenTheCutterHasMovedOnAndItsCutsAreReleased)
{
    BlockCutter cutter(8);
    void* first = cutter.cut(100);
    EXPECT_EQ(1u, cutter.blocks());
    // Released while being cut from: the block stays and is cut from anew.
    BlockCutter::release(first);
    EXPECT_EQ(1u, cutter.blocks());
    EXPECT_EQ(first, cutter.cut(100));
    // Filling the block moves the cutter to a second one; the first stays
    // for its live cut and goes with it.
    std::vector<void*> more;
    while (cutter.blocks() < 2)
        more.push_back(cutter.cut(1000));
    for (void* p : more)
        BlockCutter::release(p);
    EXPECT_EQ(2u, cutter.blocks());
    BlockCutter::release(first);
    EXPECT_EQ(1u, cutter.blocks());
    // A long cut has its block to itself, gone with it.
    void* own = cutter.cut(8000);
    EXPECT_EQ(2u, cutter.blocks());
    BlockCutter::release(own);
    EXPECT_EQ(1u, cutter.blocks());
    BlockCutter::release(nullptr);
    // Left with a live cut, the block goes with that cut.
    void* last = cutter.cut(10);
    cutter.leave();
    EXPECT_EQ(1u, cutter.blocks());
    BlockCutter::release(last);
    EXPECT_EQ(0u, cutter.blocks());
}

// A block whose cuts are all gone is taken again before new memory is (its
// pages are already in use): the one the cutter takes from, blocks freed
// while a cutter was elsewhere, and blocks of a set released whole, which
// the heap is not given back. Blocks lie at multiples of 16 KiB, which is
// how a release finds them.
TEST(CountedBlocks, FreedBlocksAreTakenAgainBeforeNewMemory)
{
    const uintptr_t blockMask = ~uintptr_t(16 * 1024 - 1);
    BlockCutter cutter(8);
    // Every block of the first set, each cut kept by its block.
    std::vector<std::vector<void*>> set;
    auto cutBlocks = [&](size_t count) {
        const size_t start = cutter.blocks();
        std::vector<void*> cuts;
        while (cutter.blocks() < start + count)
            cuts.push_back(cutter.cut(1000));
        std::vector<std::vector<void*>> byBlock;
        for (void* p : cuts) {
            const uintptr_t block = reinterpret_cast<uintptr_t>(p) & blockMask;
            if (byBlock.empty() || (reinterpret_cast<uintptr_t>(byBlock.back()[0]) & blockMask) != block)
                byBlock.push_back({});
            byBlock.back().push_back(p);
        }
        return byBlock;
    };
    set = cutBlocks(40);
    // Every other block's cuts released while the cutter is elsewhere: 20
    // free places, found again.
    const size_t placesBefore = BlockCutter::freePlaces();
    for (size_t i = 0; i + 1 < set.size(); i += 2) {
        for (void* p : set[i])
            BlockCutter::release(p);
        set[i].clear();
    }
    EXPECT_GE(BlockCutter::freePlaces(), placesBefore + 15) << "places freed in runs in use";
    const size_t taken = BlockCutter::heapBlocksTaken();
    std::vector<std::vector<void*>> again = cutBlocks(15);
    EXPECT_EQ(taken, BlockCutter::heapBlocksTaken()) << "new memory while freed blocks were free";
    // The whole of both released, then as many blocks again: none new.
    for (auto* s : {&set, &again})
        for (const std::vector<void*>& block : *s)
            for (void* p : block)
                BlockCutter::release(p);
    const size_t released = BlockCutter::heapBlocksTaken();
    std::vector<std::vector<void*>> third = cutBlocks(35);
    EXPECT_EQ(released, BlockCutter::heapBlocksTaken()) << "a released set's blocks were given back";
    for (const std::vector<void*>& block : third)
        for (void* p : block)
            BlockCutter::release(p);
    cutter.leave();
    EXPECT_EQ(0u, cutter.blocks());
}

// A set's cutter: its end releases every cut of its blocks that was not
// kept, without a release each, and a kept cut keeps its bytes and its block
// until it is released itself. Each case keeps some cuts (by their place in
// the order they were cut) and releases some others one by one before the
// set ends, as a set's refused objects are.
TEST(CountedBlocks, ASetsEndDropsItsBlocksWholeButItsKeptCuts)
{
    const uintptr_t blockMask = ~uintptr_t(16 * 1024 - 1);
    // Sizes that fill several blocks, with a long cut (its own block) every 97th.
    auto sizeOf = [](size_t i) { return i % 97 == 50 ? size_t(6000) : 24 + (i * 13) % 300; };
    const size_t cutCount = 400;
    const struct {
        const char* name;
        std::vector<size_t> kept;
        std::vector<size_t> releasedBefore; // unkept ones released while the set lives
        std::vector<size_t> keptReleasedBefore;
    } cases[] = {
        {"nothing kept", {}, {3, 4, 5}, {}},
        {"one cut in the first block", {1}, {}, {}},
        {"cuts in several blocks", {0, 120, 121, 260, 399}, {122, 300}, {}},
        {"a long cut", {50}, {}, {}},
        {"kept, then released before the end", {10, 200}, {}, {10}},
    };
    for (const auto& c : cases) {
        const size_t keptBefore = BlockCutter::keptBlocks();
        BlockCutter set(16, true);
        std::vector<Cut> cuts;
        for (size_t i = 0; i < cutCount; ++i) {
            Cut cut = {static_cast<unsigned char*>(set.cut(sizeOf(i))), sizeOf(i), static_cast<unsigned char>(i)};
            ASSERT_NE(nullptr, cut.at);
            fill(cut);
            cuts.push_back(cut);
        }
        const size_t setBlocks = set.blocks();
        EXPECT_GT(setBlocks, 5u) << c.name;
        for (size_t k : c.kept)
            EXPECT_TRUE(BlockCutter::keep(cuts[k].at, cuts[k].size)) << c.name << ", cut " << k;
        EXPECT_EQ(c.kept.size(), set.keptCuts()) << c.name;
        for (size_t r : c.releasedBefore)
            BlockCutter::release(cuts[r].at);
        for (size_t r : c.keptReleasedBefore)
            BlockCutter::release(cuts[r].at);
        EXPECT_EQ(setBlocks, set.blocks()) << c.name << ": a live set's blocks stay, whatever is released";
        EXPECT_EQ(c.kept.size() - c.keptReleasedBefore.size(), set.keptCuts()) << c.name;

        set.dropSet();
        std::vector<size_t> live;
        std::vector<uintptr_t> keptBlocks;
        for (size_t k : c.kept) {
            if (std::find(c.keptReleasedBefore.begin(), c.keptReleasedBefore.end(), k) != c.keptReleasedBefore.end())
                continue;
            live.push_back(k);
            const uintptr_t block = reinterpret_cast<uintptr_t>(cuts[k].at) & blockMask;
            if (std::find(keptBlocks.begin(), keptBlocks.end(), block) == keptBlocks.end())
                keptBlocks.push_back(block);
        }
        EXPECT_EQ(0u, set.blocks()) << c.name;
        EXPECT_EQ(keptBefore + keptBlocks.size(), BlockCutter::keptBlocks())
            << c.name << ": only the blocks of kept cuts stay";
        for (size_t k : live) {
            EXPECT_TRUE(BlockCutter::isKept(cuts[k].at)) << c.name;
            EXPECT_TRUE(intact(cuts[k])) << c.name << ", kept cut " << k;
        }
        // The dropped blocks (but the long cuts' own) are free places for
        // the next set, not new memory.
        size_t longCuts = 0;
        for (size_t i = 0; i < cutCount; ++i)
            longCuts += sizeOf(i) > 4000;
        const size_t heapAfter = BlockCutter::heapBlocksTaken();
        BlockCutter next(16, true);
        std::vector<void*> again;
        while (next.blocks() < setBlocks - longCuts - keptBlocks.size())
            again.push_back(next.cut(200));
        EXPECT_EQ(heapAfter, BlockCutter::heapBlocksTaken()) << c.name;
        for (size_t k : live) {
            EXPECT_TRUE(intact(cuts[k])) << c.name << ", kept cut " << k << " after the next set's cuts";
            BlockCutter::release(cuts[k].at);
        }
        EXPECT_EQ(keptBefore, BlockCutter::keptBlocks()) << c.name << ": a kept cut's block goes with it";
        next.dropSet();
        EXPECT_EQ(0u, next.blocks()) << c.name;
    }
}

TEST(CountedBlocks, OnlyALiveSetsCutIsKeptAndOnlyOnce)
{
    BlockCutter plain(8);
    BlockCutter set(16, true);
    void* plainCut = plain.cut(40);
    void* setCut = set.cut(40);
    unsigned char* text = static_cast<unsigned char*>(set.cut(3, 1));
    unsigned char* odd = static_cast<unsigned char*>(set.cut(5, 1));
    ASSERT_NE(0u, reinterpret_cast<uintptr_t>(odd) % 4) << "a cut of alignment 1 right after three bytes";
    const struct {
        const char* what;
        void* cut;
        bool kept;
    } cases[] = {
        {"a plain cutter's cut", plainCut, false},
        {"a set's cut", setCut, true},
        {"the same again", setCut, false},
        {"a set's cut at a multiple of 4", text, true},
        {"a set's cut at an odd address", odd, false},
        {"null", nullptr, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.kept, BlockCutter::keep(c.cut, 8)) << c.what;
    EXPECT_FALSE(BlockCutter::isKept(plainCut));
    EXPECT_FALSE(BlockCutter::isKept(odd));
    EXPECT_EQ(2u, set.keptCuts());
    void* late = set.cut(40);
    set.dropSet();
    EXPECT_FALSE(BlockCutter::keep(late, 40)) << "after the set's end";
    const size_t keptBefore = BlockCutter::keptBlocks();
    EXPECT_EQ(0u, set.blocks());
    BlockCutter::release(setCut);
    EXPECT_EQ(keptBefore, BlockCutter::keptBlocks());
    BlockCutter::release(text);
    EXPECT_EQ(keptBefore - 1, BlockCutter::keptBlocks());
    BlockCutter::release(plainCut);
    plain.leave();
    EXPECT_EQ(0u, plain.blocks());
}

#if defined(OBJECTS_FROM_HEAP)
// The bytes a set's end dropped are poisoned, so the address sanitizer
// still catches a cut used after its set ended; a kept one stays usable.
TEST(CountedBlocks, ASetsDroppedBytesArePoisonedAndItsKeptOnesAreNot)
{
    BlockCutter set(16, true);
    unsigned char* dropped = static_cast<unsigned char*>(set.cut(64));
    unsigned char* kept = static_cast<unsigned char*>(set.cut(64));
    unsigned char* alone = static_cast<unsigned char*>(set.cut(20000)); // a block of its own
    while (set.blocks() < 4)
        set.cut(1000);
    ASSERT_TRUE(BlockCutter::keep(kept, 64));
    set.dropSet();
    EXPECT_TRUE(__asan_address_is_poisoned(dropped));
    EXPECT_TRUE(__asan_address_is_poisoned(dropped + 63));
    EXPECT_TRUE(__asan_address_is_poisoned(alone)) << "a long cut's block goes back to the heap";
    EXPECT_FALSE(__asan_address_is_poisoned(kept));
    EXPECT_FALSE(__asan_address_is_poisoned(kept + 63));
    const size_t keptBefore = BlockCutter::keptBlocks();
    BlockCutter::release(kept);
    EXPECT_TRUE(__asan_address_is_poisoned(kept)) << "a free place is poisoned until taken again";
    EXPECT_EQ(keptBefore - 1, BlockCutter::keptBlocks());
}
#endif

struct Small : BlockObject {
    explicit Small(uint32_t v) : value(v) {}
    virtual ~Small() {}
    uint32_t value;
};
struct Wide : Small {
    explicit Wide(uint32_t v) : Small(v), wide(v * 3.0) {}
    double wide;
    char bytes[40] = {};
};

// Made one after another, each object takes the alignment its type needs
// and no more: a 24-byte object lies right after another one, a 12-byte
// one after it, and one with a 16-aligned member at the next multiple of
// 16, also where the previous object ends at a multiple of 8 only.
struct Twelve : BlockObject {
    uint32_t words[3] = {1, 2, 3};
};
struct Pointers : BlockObject {
    void* pointers[3] = {};
};
struct Aligned : BlockObject {
    alignas(16) unsigned char bytes[16] = {};
    uint32_t tail = 0;
};

TEST(CountedBlocks, ObjectsTakeTheAlignmentTheirTypeNeedsAndNoMore)
{
#if defined(OBJECTS_FROM_HEAP)
    GTEST_SKIP() << "objects are heap blocks under the address sanitizer";
#else
    descriptorBlocks().leave();
    enum Kind { TWELVE, POINTERS, ALIGNED };
    const Kind order[] = {POINTERS, POINTERS, TWELVE, ALIGNED, POINTERS, ALIGNED};
    const size_t need[] = {alignof(Twelve), alignof(Pointers), alignof(Aligned)};
    const size_t size[] = {sizeof(Twelve), sizeof(Pointers), sizeof(Aligned)};
    struct Made {
        Kind kind;
        uintptr_t at;
    };
    std::vector<Made> made;
    for (int round = 0; round < 20; ++round)
        for (Kind k : order) {
            BlockObject* o = k == TWELVE     ? static_cast<BlockObject*>(new Twelve)
                             : k == POINTERS ? static_cast<BlockObject*>(new Pointers)
                                             : static_cast<BlockObject*>(new Aligned);
            made.push_back(Made{k, reinterpret_cast<uintptr_t>(o)});
        }
    for (size_t i = 0; i < made.size(); ++i) {
        const Made& m = made[i];
        EXPECT_EQ(0u, m.at % need[m.kind]) << i;
        // The gap after the object before it (in the same block): less than
        // this one's alignment, so none where that is already met.
        const uintptr_t end = i ? made[i - 1].at + size[made[i - 1].kind] : 0;
        if (i && m.at >= end && m.at - end < 64) {
            EXPECT_LT(m.at - end, need[m.kind]) << i << " of kind " << m.kind;
        }
    }
    for (const Made& m : made)
        if (m.kind == TWELVE)
            delete reinterpret_cast<Twelve*>(m.at);
        else if (m.kind == POINTERS)
            delete reinterpret_cast<Pointers*>(m.at);
        else
            delete reinterpret_cast<Aligned*>(m.at);
#endif
}

TEST(CountedBlocks, ObjectsOfAnySizeAreCountedUntilDeleted)
{
    const size_t before = BlockObject::live();
    std::vector<Small*> made;
    for (uint32_t i = 0; i < 3000; ++i)
        made.push_back(i % 3 ? new Small(i) : new Wide(i));
    EXPECT_EQ(before + 3000, BlockObject::live());
    for (size_t i = 0; i < made.size(); i += 2) {
        delete made[i];
        made[i] = nullptr;
    }
    for (uint32_t i = 1; i < made.size(); i += 2) {
        EXPECT_EQ(i, made[i]->value);
        EXPECT_EQ(0u, reinterpret_cast<uintptr_t>(made[i]) % alignof(Wide));
        if (i % 3 == 0) {
            EXPECT_EQ(i * 3.0, static_cast<Wide*>(made[i])->wide);
        }
    }
    for (Small* s : made)
        delete s;
    EXPECT_EQ(before, BlockObject::live());
}

// A text cut just after an object lies beside it, so that releasing the
// object and its texts reads the lines the object already holds.
TEST(CountedBlocks, ATextCutAfterAnObjectLiesBesideIt)
{
#if defined(OBJECTS_FROM_HEAP)
    GTEST_SKIP() << "objects are heap blocks under the address sanitizer";
#else
    std::vector<Small*> made;
    std::vector<const char*> names;
    int beside = 0;
    for (uint32_t i = 0; i < 20; ++i) {
        made.push_back(new Small(i));
        // Distinct names: equal texts share one cut wherever it lies.
        const std::string name = "name " + std::to_string(i);
        names.push_back(sharedTextCopy(name.c_str()));
        const uintptr_t end = reinterpret_cast<uintptr_t>(made.back()) + sizeof(Small);
        const uintptr_t text = reinterpret_cast<uintptr_t>(names.back());
        // Between them: the text's count and hash, and its alignment.
        if (text > end && text - end <= 8 + 3)
            ++beside;
    }
    // Only where the block fills up may a text start a block of its own.
    EXPECT_GE(beside, 19);
    for (size_t i = 0; i < made.size(); ++i) {
        EXPECT_EQ("name " + std::to_string(i), names[i]);
        EXPECT_EQ(i, made[i]->value);
        releaseSharedText(names[i]);
        delete made[i];
    }
#endif
}

} // namespace

// Lists that grow in the descriptor blocks keep their elements through every
// growth, copy and erase, and give every cut back when they go, also when
// another vector took their block over.
TEST(CountedBlocks, ListsGrowingInTheDescriptorBlocksGoWithTheirLastCut)
{
    const size_t before = sharedTextBlocks();
    std::vector<std::vector<uint32_t>> expected(60);
    std::vector<vector<uint32_t>*> lists;
    vector<uint32_t> plain;
    for (uint32_t i = 0; i < 300; ++i)
        plain.add(i * 5);
    for (uint32_t l = 0; l < expected.size(); ++l) {
        vector<uint32_t>* v = new vector<uint32_t>;
        v->growInDescriptorBlocks();
        EXPECT_TRUE(v->empty());
        if (l % 3 == 0) {
            *v = plain; // a copy keeps the block it has
            expected[l].assign(plain.begin(), plain.end());
        }
        for (uint32_t i = 0; i < 200 + l * 7; ++i) {
            const uint32_t value = l * 1000 + i;
            if (i % 4 == 1) {
                v->insert(v->begin(), value);
                expected[l].insert(expected[l].begin(), value);
            } else {
                v->add(value);
                expected[l].push_back(value);
            }
        }
        v->erase(v->begin() + 3, v->begin() + 40);
        expected[l].erase(expected[l].begin() + 3, expected[l].begin() + 40);
        lists.push_back(v);
    }
    for (size_t l = 0; l < lists.size(); ++l)
        EXPECT_EQ(expected[l], std::vector<uint32_t>(lists[l]->begin(), lists[l]->end())) << "list " << l;
#if !defined(OBJECTS_FROM_HEAP)
    EXPECT_GT(sharedTextBlocks(), before + 2) << "the lists lie in the descriptor blocks";
#endif
    // A plain vector that takes a list's block over releases the cut.
    vector<uint32_t> taken;
    taken.swap(*lists[0]);
    for (vector<uint32_t>* v : lists)
        delete v;
    EXPECT_EQ(expected[0], std::vector<uint32_t>(taken.begin(), taken.end()));
    taken.add(7); // grows on in the descriptor blocks
    EXPECT_EQ(7u, taken.back());
    taken = vector<uint32_t>();
    EXPECT_LE(sharedTextBlocks(), before + 1);
}

// A list that grows with nothing cut after it grows where it lies: no copy,
// and the next cut follows its room, so no older cut is left behind. Once
// something is cut after it, it moves, and neither it nor that cut loses a
// byte.
TEST(CountedBlocks, AListGrowsInPlaceOnlyWhileItIsTheLastCutOfItsBlock)
{
#if defined(OBJECTS_FROM_HEAP)
    GTEST_SKIP() << "lists are heap blocks under the address sanitizer";
#else
    descriptorBlocks().leave(); // the list starts a block with room for it
    const size_t before = sharedTextBlocks();
    vector<uint32_t> list;
    list.growInDescriptorBlocks();
    list.add(0);
    const uint32_t* start = list.begin();
    uint32_t count = 600;
    for (uint32_t i = 1; i < count; ++i)
        list.add(i * 3);
    EXPECT_EQ(start, list.begin()) << "grown where it lies";
    EXPECT_EQ(before + 1, sharedTextBlocks());

    const char* after = sharedTextCopy("after");
    const uintptr_t end = reinterpret_cast<uintptr_t>(list.begin()) + list.capacity() * sizeof(uint32_t);
    const uintptr_t text = reinterpret_cast<uintptr_t>(after);
    EXPECT_TRUE(text > end && text - end <= 8 + 3) << "the next cut follows the list's room";

    for (const uint32_t full = list.capacity(); count <= full + 64;)
        list.add(count++ * 3);
    EXPECT_NE(start, list.begin()) << "a list with a cut after it moves";
    EXPECT_STREQ("after", after);
    uint32_t wrong = 0;
    for (uint32_t i = 0; i < list.size(); ++i)
        wrong += list[i] != i * 3;
    EXPECT_EQ(0u, wrong);

    releaseSharedText(after);
    list = vector<uint32_t>();
    EXPECT_LE(sharedTextBlocks(), before + 1);
#endif
}

// A list built anywhere and then settled lies in one cut of exactly its
// size among the descriptor blocks: the next cut follows its last element,
// it keeps every element, an empty one grows in the blocks afterwards, and
// every cut goes back when the lists go.
TEST(CountedBlocks, ASettledListTakesOneCutOfItsOwnSize)
{
    enum Start { PLAIN_EMPTY, HEAP_RESERVED, HEAP_GROWN, BLOCKS_EMPTY, BLOCKS_GROWN };
    struct Case {
        const char* what;
        Start start;
        uint32_t elements;
    };
    const Case cases[] = {
        {"never grown", PLAIN_EMPTY, 0},
        {"heap room, nothing in it", HEAP_RESERVED, 0},
        {"one element from the heap", HEAP_GROWN, 1},
        {"grown on the heap past a doubling", HEAP_GROWN, 129},
        {"grown on the heap to a doubling", HEAP_GROWN, 256},
        {"empty in the blocks", BLOCKS_EMPTY, 0},
        {"grown in the blocks, spare room", BLOCKS_GROWN, 300},
    };
    const size_t before = sharedTextBlocks();
    std::vector<vector<uint32_t>*> lists;
    for (const Case& c : cases) {
        vector<uint32_t>* list = new vector<uint32_t>;
        lists.push_back(list);
        if (c.start == BLOCKS_EMPTY || c.start == BLOCKS_GROWN)
            list->growInDescriptorBlocks();
        if (c.start == HEAP_RESERVED)
            list->reserve(40);
        for (uint32_t i = 0; i < c.elements; ++i)
            list->add(i * 11 + 5);
        // A cut already made in the open block does not touch the list.
        const char* beside = sharedTextCopy("beside");
        descriptorBlocks().leave();
        list->settleInDescriptorBlocks();
        uint32_t wrong = 0;
        for (uint32_t i = 0; i < list->size(); ++i)
            wrong += (*list)[i] != i * 11 + 5;
        EXPECT_EQ(c.elements, list->size()) << c.what;
        EXPECT_EQ(0u, wrong) << c.what;
        EXPECT_STREQ("beside", beside) << c.what;
        releaseSharedText(beside);
#if !defined(OBJECTS_FROM_HEAP)
        EXPECT_EQ(c.elements, list->capacity()) << c.what << ": no spare room";
        const char* after = sharedTextCopy("after");
        if (c.elements) {
            const uintptr_t end = reinterpret_cast<uintptr_t>(list->end());
            const uintptr_t text = reinterpret_cast<uintptr_t>(after);
            EXPECT_TRUE(text > end && text - end <= 16 + 3) << c.what << ": the next cut follows the list";
        } else {
            const size_t blocks = sharedTextBlocks();
            descriptorBlocks().leave();
            list->add(9);
            EXPECT_EQ(blocks + 1, sharedTextBlocks()) << c.what << ": grows in the blocks";
            EXPECT_EQ(9u, list->back()) << c.what;
        }
        releaseSharedText(after);
#endif
    }
    for (vector<uint32_t>* list : lists)
        delete list;
    EXPECT_LE(sharedTextBlocks(), before + 1);
}

// A list that will be settled borrows its first block from those earlier
// settles gave back, so that objects built one after another make no heap
// trip per list: the next such list lies where the last settled one grew,
// grown further when it needs more, and a borrowed block that is freed
// instead of settled goes back to the heap like any other.
TEST(CountedBlocks, ListsToBeSettledBorrowTheBlocksEarlierSettlesGaveBack)
{
    struct Case {
        const char* what;
        uint32_t reserved; // asked for before the first element
        uint32_t elements;
        bool settled; // else freed with its list
    };
    const Case cases[] = {
        {"room asked for, then filled", 40, 40, true},
        {"grown past its room by adds", 4, 300, true},
        {"the next list, fewer elements", 8, 3, true},
        {"more room than any block given back", 1000, 10, true},
        {"nothing in it", 0, 0, true},
        {"freed unsettled", 16, 16, false},
        {"after a freed one", 16, 5, true},
    };
    const void* lastGivenBack = nullptr;
    size_t lastGivenBackBytes = 0;
    for (const Case& c : cases) {
        vector<uint32_t>* list = new vector<uint32_t>;
        list->reserveForSettling(c.reserved);
        EXPECT_GE(list->capacity(), c.reserved) << c.what;
#if !defined(OBJECTS_FROM_HEAP)
        if (lastGivenBack && lastGivenBackBytes >= c.reserved * sizeof(uint32_t))
            EXPECT_EQ(lastGivenBack, static_cast<const void*>(list->begin()))
                << c.what << ": the block the last settle gave back";
#endif
        for (uint32_t i = 0; i < c.elements; ++i)
            list->add(i * 13 + 1);
        const void* filled = list->begin();
        const size_t filledBytes = list->byteCapacity();
        lastGivenBack = nullptr;
        if (c.settled) {
            list->settleInDescriptorBlocks();
            lastGivenBack = filled;
            lastGivenBackBytes = filledBytes;
        }
        uint32_t wrong = 0;
        for (uint32_t i = 0; i < list->size(); ++i)
            wrong += (*list)[i] != i * 13 + 1;
        EXPECT_EQ(c.elements, list->size()) << c.what;
        EXPECT_EQ(0u, wrong) << c.what;
#if !defined(OBJECTS_FROM_HEAP)
        if (c.settled)
            EXPECT_EQ(c.elements, list->capacity()) << c.what << ": settled to its size";
#endif
        delete list;
    }
#if defined(OBJECTS_FROM_HEAP)
    // Settles give no block back here, so there is none to compare with.
    (void)lastGivenBack;
    (void)lastGivenBackBytes;
#endif
}

// A list filled by adds that will be settled borrows only at its first add:
// one never added to holds no block until its settle, which leaves it the
// empty block of the descriptor blocks (ASettledListTakesOneCutOfItsOwnSize
// grows it), and the block the last settle gave back waits for the next
// list that is added to.
TEST(CountedBlocks, AListAddedToForSettlingBorrowsAtItsFirstAddOnly)
{
    struct Case {
        const char* what;
        uint32_t elements;
    };
    const Case cases[] = {
        {"one add", 1},
        {"never added to", 0},
        {"after one never added to", 3},
        {"past the borrowed block", 300},
        {"never added to, after a grown one", 0},
        {"the next list", 5},
    };
    const void* lastGivenBack = nullptr;
    for (const Case& c : cases) {
        vector<uint32_t>* list = new vector<uint32_t>;
        for (uint32_t i = 0; i < c.elements; ++i) {
            list->addSettling(i * 7 + 3);
#if !defined(OBJECTS_FROM_HEAP)
            if (i == 0 && lastGivenBack)
                EXPECT_EQ(lastGivenBack, static_cast<const void*>(list->begin()))
                    << c.what << ": the block the last settle gave back";
#endif
        }
        if (!c.elements)
            EXPECT_EQ(nullptr, list->begin()) << c.what << ": no block borrowed";
        const void* filled = list->begin();
        list->settleInDescriptorBlocks();
        if (c.elements)
            lastGivenBack = filled;
        uint32_t wrong = 0;
        for (uint32_t i = 0; i < list->size(); ++i)
            wrong += (*list)[i] != i * 7 + 3;
        EXPECT_EQ(c.elements, list->size()) << c.what;
        EXPECT_EQ(0u, wrong) << c.what;
#if !defined(OBJECTS_FROM_HEAP)
        EXPECT_EQ(c.elements, list->capacity()) << c.what << ": settled to its size";
        if (!c.elements)
            EXPECT_NE(nullptr, list->begin()) << c.what << ": the empty block of the descriptor blocks";
#endif
        delete list;
    }
#if defined(OBJECTS_FROM_HEAP)
    (void)lastGivenBack;
#endif
}
