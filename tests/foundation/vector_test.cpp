/*
 * Checks growth, element lifetime and editing in the vector template through what a caller can
 * see: the contents, the capacity and the byte size of the block behind begin(), read with
 * sizedBlockSize. The expected sizes pin two policies: add doubles the capacity, while insert,
 * extend and the sized constructor take just what they need, rounded up to 8 bytes. Structs of
 * known size make those numbers easy to derive, and a counting struct shows that copies and
 * destructions balance.
 */
#include "foundation/base.h"
#include "foundation/string.h"
#include "foundation/vector.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

struct Eight {
    uint32_t a, b;
};
struct FiftySix {
    unsigned char bytes[56];
};

TEST(Vector, AddDoublesWithAMinimumOfOne)
{
    vector<Eight> v;
    EXPECT_EQ(nullptr, v.begin());
    EXPECT_EQ(nullptr, v.end());
    EXPECT_EQ(0u, v.capacity());
    // Block bytes after each add of an 8-byte element: the capacity goes 1, 2, 4, 4, 8, 8, 8, 8,
    // 16. The ninth add finds eight slots full and doubles them, hence 128.
    uint32_t expectedBlock[] = {8, 16, 32, 32, 64, 64, 64, 64, 128};
    for (uint32_t i = 0; i < sizeof expectedBlock / sizeof expectedBlock[0]; ++i) {
        v.add(Eight{i, i * 2});
        EXPECT_EQ(expectedBlock[i], sizedBlockSize(v.begin())) << "after add " << i + 1;
    }
    for (uint32_t i = 0; i < v.size(); ++i)
        EXPECT_EQ(i * 2, v[i].b);

    vector<FiftySix> big;
    big.add(FiftySix());
    EXPECT_EQ(56u, sizedBlockSize(big.begin()));
    big.add(FiftySix());
    EXPECT_EQ(112u, sizedBlockSize(big.begin()));

    // Requests are aligned up to 8 bytes, and the whole block counts as
    // capacity: the first add asks for 4 bytes, gets 8, and the second add
    // fits without growing.
    vector<uint32_t> words;
    // The third 4-byte add finds both slots taken and doubles to four (16 bytes), the fifth to
    // eight (32 bytes).
    uint32_t wordBlocks[] = {8, 8, 16, 16, 32, 32};
    for (uint32_t i = 0; i < 6; ++i) {
        words.add(i);
        EXPECT_EQ(wordBlocks[i], sizedBlockSize(words.begin())) << i;
    }
    EXPECT_EQ(8u, words.capacity());
}

TEST(Vector, InsertReservesExactly)
{
    vector<uint32_t> v;
    uint32_t values[] = {1, 2, 3};
    v.insert(v.begin(), values, values + 3);
    EXPECT_EQ(16u, sizedBlockSize(v.begin()));
    EXPECT_EQ(4u, v.capacity());
    v.insert(v.begin() + 1, 3, 9u);
    // Six elements take 24 bytes. Doubling the capacity of four would have given 32, so this value
    // tells exact growth from the growth of add.
    EXPECT_EQ(24u, sizedBlockSize(v.begin()));
    std::vector<uint32_t> got(v.begin(), v.end());
    EXPECT_EQ((std::vector<uint32_t>{1, 9, 9, 9, 2, 3}), got);

    vector<uint32_t> sized(5);
    EXPECT_EQ(24u, sizedBlockSize(sized.begin()));
    for (uint32_t x : sized)
        EXPECT_EQ(0u, x);
}

TEST(Vector, ClearAndEraseKeepTheBlock)
{
    vector<uint32_t> v;
    for (uint32_t i = 0; i < 10; ++i)
        v.add(i);
    uint32_t capacity = v.capacity();
    v.erase(v.begin() + 2, v.begin() + 5);
    std::vector<uint32_t> got(v.begin(), v.end());
    EXPECT_EQ((std::vector<uint32_t>{0, 1, 5, 6, 7, 8, 9}), got);
    v.erase(v.begin());
    EXPECT_EQ(1u, v[0]);
    v.clear();
    EXPECT_EQ(0u, v.size());
    EXPECT_EQ(capacity, v.capacity());
}

// extend opens elements at the end: inside the block without moving it,
// past the block by growing it exactly; the elements before stay, and the
// opened ones are the writer's (the sanitizer sees a write past the block).
TEST(Vector, ExtendOpensTheEndWithinOrPastTheBlock)
{
    vector<Eight> v;
    EXPECT_EQ(v.end(), v.extend(0));
    EXPECT_EQ(0u, v.size());
    v.reserve(6);
    for (uint32_t i = 0; i < 2; ++i)
        v.add(Eight{i, 10 + i});
    // Starting at 2 elements, the steps lead to 5, 6, 6, 10 and 11. Ten need 80 bytes and eleven
    // 88, where doubling would have given 96 and 160.
    struct Step {
        uint32_t n;
        uint32_t block; // bytes after the step
        bool moves;     // the step may move the block
    } steps[] = {{3, 48, false}, {1, 48, false}, {0, 48, false}, {4, 80, true}, {1, 88, true}};
    uint32_t size = 2;
    for (const Step& step : steps) {
        // Kept only to compare addresses; after a step that moves the block it must not be read
        // through.
        const Eight* before = v.begin();
        Eight* opened = v.extend(step.n);
        EXPECT_EQ(v.begin() + size, opened) << step.n;
        if (!step.moves) {
            EXPECT_EQ(before, v.begin()) << step.n;
        }
        for (uint32_t i = 0; i < step.n; ++i)
            opened[i] = Eight{size + i, 10 + size + i};
        size += step.n;
        EXPECT_EQ(size, v.size());
        EXPECT_EQ(step.block, sizedBlockSize(v.begin())) << step.n;
    }
    for (uint32_t i = 0; i < size; ++i) {
        EXPECT_EQ(i, v[i].a);
        EXPECT_EQ(10 + i, v[i].b);
    }
}

// Counts live elements so that copies and destructions can be checked.
struct Tracked {
    static int live;
    int value;
    Tracked(int v = 0) : value(v) { ++live; }
    // Declaring this suppresses the implicit move constructor, so relocation through a constructor
    // is counted here too. The implicit copy assignment leaves the count alone, as no object
    // begins or ends.
    Tracked(const Tracked& o) : value(o.value) { ++live; }
    ~Tracked() { --live; }
    bool operator==(const Tracked& o) const { return value == o.value; }
};
int Tracked::live = 0;

TEST(Vector, ElementsAreCopiedAndDestroyedOnce)
{
    Tracked::live = 0;
    {
        vector<Tracked> v;
        for (int i = 0; i < 20; ++i)
            v.add(Tracked(i));
        EXPECT_EQ(20, Tracked::live);
        vector<Tracked> copy(v);
        EXPECT_EQ(40, Tracked::live);
        EXPECT_TRUE(copy == v);
        copy.erase(copy.begin(), copy.begin() + 10);
        EXPECT_EQ(30, Tracked::live);
        EXPECT_EQ(10, copy[0].value);
        copy.resize(15, Tracked(-1));
        EXPECT_EQ(35, Tracked::live);
        EXPECT_EQ(-1, copy[14].value);
        // Drops 12 of the 15, so 35 becomes 23; the assignment below then replaces the remaining 3
        // by 20.
        copy.resize(3);
        EXPECT_EQ(23, Tracked::live);
        copy = v;
        EXPECT_EQ(40, Tracked::live);
        // Adding an element of the vector itself while it grows.
        vector<Tracked> self;
        self.add(Tracked(5));
        self.add(self[0]);
        // Tracked is 4 bytes, so the first 8-byte block holds two and this add has to grow. Its
        // argument refers into the old block, so the value must be copied before that block goes.
        self.add(self[1]);
        EXPECT_EQ(5, self[2].value);
        self.insert(self.begin(), 2, self[2]);
        EXPECT_EQ(5, self[0].value);
    }
    EXPECT_EQ(0, Tracked::live);
}

TEST(Vector, HoldsStringsAndReferences)
{
    vector<string> names;
    for (int i = 0; i < 50; ++i)
        names.add(string(i));
    EXPECT_EQ("49", std::string(names[49].c_str()));
    names.erase(names.begin(), names.begin() + 25);
    EXPECT_EQ("25", std::string(names[0].c_str()));

    struct Node : public virtual IBase {
        explicit Node(int* d) : gone(d) {}
        ~Node() override { ++*gone; }
        // Points at a counter of the test, which must outlive the nodes; that is why gone is
        // declared outside the inner scope.
        int* gone;
    };
    int gone = 0;
    {
        vector<Reference<Node>> nodes;
        for (int i = 0; i < 10; ++i)
            nodes.add(Reference<Node>(new Node(&gone)));
        // A count of 1 shows that neither the temporaries nor the copies made while growing kept a
        // reference.
        EXPECT_EQ(1, nodes[3]->getReferenceCount());
        nodes.erase(nodes.begin());
        EXPECT_EQ(1, gone);
    }
    EXPECT_EQ(10, gone);
}

TEST(ByteVector, AllocationAndGrowth)
{
    vector<unsigned char> none;
    none.alloc_int(0);
    EXPECT_EQ(nullptr, none.begin());
    EXPECT_EQ(0u, none.capacity());

    vector<unsigned char> filled(5, 0x11);
    EXPECT_EQ(8u, sizedBlockSize(filled.begin()));
    EXPECT_EQ(5u, filled.size());
    vector<unsigned char> zeros(3);
    EXPECT_EQ(0, zeros[0] | zeros[1] | zeros[2]);
    // No block for a count of zero, and nothing written through the null begin.
    vector<unsigned char> noneFilled(0u, static_cast<unsigned char>(0x11));
    EXPECT_EQ(nullptr, noneFilled.begin());
    EXPECT_EQ(0u, noneFilled.size());

    vector<unsigned char> grown;
    // The first add asks for one byte and gets 8, enough for eight elements; the ninth doubles to
    // 16.
    uint32_t blocks[] = {8, 8, 8, 8, 8, 8, 8, 8, 16, 16};
    for (uint32_t i = 0; i < 10; ++i) {
        grown.add(static_cast<unsigned char>(i));
        EXPECT_EQ(blocks[i], sizedBlockSize(grown.begin())) << i;
    }

    // From index 7 only three of the ten bytes are left, so the limit of 100 is cut down. A start
    // of 10, below, leaves nothing, and no block is made.
    vector<unsigned char> part(grown, 7, 100);
    EXPECT_EQ(3u, part.size());
    EXPECT_EQ(7, part[0]);
    vector<unsigned char> empty(grown, 10, 5);
    EXPECT_EQ(nullptr, empty.begin());

    // A pointer and a count, including a literal zero count.
    vector<unsigned char> counted(grown.begin(), 4);
    EXPECT_EQ(4u, counted.size());
    vector<unsigned char> none2(grown.begin(), 0);
    EXPECT_EQ(0u, none2.size());
    counted.insert(counted.begin(), grown.begin(), 0);
    EXPECT_EQ(4u, counted.size());
}

TEST(ByteVector, Resize)
{
    unsigned char four[] = {1, 2, 3, 4};
    vector<unsigned char> v(four, four + 4);
    v.resize(6, 0xAA);
    std::vector<unsigned char> got(v.begin(), v.end());
    EXPECT_EQ((std::vector<unsigned char>{1, 2, 3, 4, 0xAA, 0xAA}), got);
    v.resize(1);
    EXPECT_EQ(1u, v.size());
    EXPECT_EQ(1, v[0]);
}

TEST(ByteVector, InsertAssignErase)
{
    const unsigned char text[] = "abcdef";
    vector<unsigned char> v(text, text + 6);
    v.insert(v.begin() + 3, 2, '-');
    v.insert(v.end(), text, text + 2);
    EXPECT_EQ(std::string("abc--defab"), std::string(v.begin(), v.end()));
    // The source is "--d", at indices 3 to 5, which itself shifts when room is made at the front.
    v.insert(v.begin(), v.begin() + 3, v.begin() + 6); // from itself, across the gap
    EXPECT_EQ(std::string("--dabc--defab"), std::string(v.begin(), v.end()));
    v.erase(v.begin(), v.begin() + 4);
    EXPECT_EQ(std::string("bc--defab"), std::string(v.begin(), v.end()));
    // The source "--" lies in the contents being replaced, so it must not be overwritten before it
    // is read.
    v.assign(v.begin() + 2, v.begin() + 4);
    EXPECT_EQ(std::string("--"), std::string(v.begin(), v.end()));
    v.assign(3, 'z');
    EXPECT_EQ(std::string("zzz"), std::string(v.begin(), v.end()));
    vector<unsigned char> other;
    other = v;
    EXPECT_TRUE(other == v);
    other[0] = 'y';
    EXPECT_TRUE(other != v);
    other.swap(v);
    EXPECT_EQ('y', v[0]);
}

TEST(ByteVector, ReserveZeroedClearsTheNewPart)
{
    vector<unsigned char> v(4, 0xFF);
    v.reserveZeroed(20);
    EXPECT_EQ(24u, sizedBlockSize(v.begin()));
    EXPECT_EQ(4u, v.size());
    for (uint32_t i = 0; i < 4; ++i)
        EXPECT_EQ(0xFF, v.begin()[i]);
    // The old block had 8 bytes, so the new part starts there. Bytes 4 to 7 are past the size but
    // belonged to the old block, and are not checked.
    for (uint32_t i = 8; i < 24; ++i)
        EXPECT_EQ(0, v.begin()[i]) << i;
}

TEST(VectorEquality, CountsThenElements)
{
    uint32_t a[] = {1, 2, 3};
    uint32_t b[] = {1, 2, 4};
    EXPECT_TRUE(vector<uint32_t>(a, a + 3) == vector<uint32_t>(a, a + 3));
    EXPECT_FALSE(vector<uint32_t>(a, a + 3) == vector<uint32_t>(b, b + 3));
    // The shorter vector matches as far as it goes, so only the count can tell them apart.
    EXPECT_FALSE(vector<uint32_t>(a, a + 3) == vector<uint32_t>(a, a + 2));
    EXPECT_TRUE(vector<uint32_t>() == vector<uint32_t>());
}

} // namespace
