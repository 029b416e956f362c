/*
 * Checks the ordered sets and maps, and the hash index, for what a lookup, insertion, erasure or
 * copy must leave behind. The ordered containers are compared with literal key sequences and
 * values, and reference ownership is followed by counting live objects. The hash index is instead
 * run through a long random sequence beside a std::map, which serves as the model for each answer.
 */
#include "foundation/maps.h"
#include "foundation/message_map.h"
#include "foundation/u32_index.h"
#include "tests/support/std_text.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>
#include <vector>

namespace {

TEST(U32Set, InsertFindEraseInOrder)
{
    U32Set set;
    // Keys go in unsorted and include both ends of the range; 0xFFFFFFFF must come out last, so
    // keys compare as unsigned.
    for (uint32_t k : {30u, 10u, 20u, 0xFFFFFFFFu, 0u})
        EXPECT_TRUE(set.insert(k));
    EXPECT_FALSE(set.insert(20));
    EXPECT_EQ(5u, set.size());
    std::vector<uint32_t> keys;
    for (U32Set::iterator it = set.begin(); it != set.end(); ++it)
        keys.push_back(it->key);
    EXPECT_EQ((std::vector<uint32_t>{0, 10, 20, 30, 0xFFFFFFFFu}), keys);
    EXPECT_TRUE(set.contains(0xFFFFFFFFu));
    // The result tells whether the key was there, so the same erase fails the second time.
    EXPECT_TRUE(set.erase(10));
    EXPECT_FALSE(set.erase(10));
    EXPECT_FALSE(set.contains(10));
    set.clear();
    EXPECT_TRUE(set.empty());
    EXPECT_TRUE(set.insert(10));
}

TEST(StringMap, IndexInsertsEmptyAndKeysFollowTheStringOrder)
{
    StringMap map;
    EXPECT_EQ("", text(map["b"]));
    EXPECT_EQ(1u, map.size()) << "the index operator inserts a missing key";
    map["b"] = "two";
    map["ab"] = "one";
    map["abc"] = "three";
    map["\x80"] = "high"; // a negative byte orders first
    map[""] = "empty";
    EXPECT_EQ("two", text(map["b"]));
    EXPECT_EQ(5u, map.size());
    std::vector<std::string> keys;
    for (StringMap::iterator it = map.begin(); it != map.end(); ++it)
        keys.push_back(text(it->key));
    // Bytes compare as signed: 0x80 counts as -128 and precedes 'a', where an unsigned comparison
    // would put it last. A prefix such as "ab" comes before "abc".
    EXPECT_EQ((std::vector<std::string>{"", "\x80", "ab", "abc", "b"}), keys);

    ASSERT_NE(nullptr, map.find("abc"));
    EXPECT_EQ("three", text(*map.find("abc")));
    EXPECT_EQ(nullptr, map.find("zz"));
    map.set("abc", "replaced");
    map.set("c", "new");
    EXPECT_EQ("replaced", text(*map.find("abc")));
    // Five keys plus "c" make 6: set() replaced "abc" in place, and the failed find() of "zz"
    // inserted nothing.
    EXPECT_EQ(6u, map.size());
    EXPECT_TRUE(map.erase("ab"));
    EXPECT_FALSE(map.erase("ab"));
    EXPECT_EQ(5u, map.size());
}

TEST(StringMap, CopiesAreIndependent)
{
    StringMap map;
    for (int i = 0; i < 200; ++i)
        map[string(static_cast<uint32_t>(i))] = string(static_cast<uint32_t>(i * 2));
    StringMap copy(map);
    EXPECT_EQ(200u, copy.size());
    // Changing one value and erasing another key in the copy would show up in the original if the
    // two shared nodes.
    copy["5"] = "changed";
    copy.erase("6");
    EXPECT_EQ("10", text(*map.find("5")));
    EXPECT_NE(nullptr, map.find("6"));

    StringMap assigned;
    // This key must vanish, because assignment replaces the old contents rather than merging into
    // them.
    assigned["only"] = "x";
    assigned = copy;
    EXPECT_EQ(199u, assigned.size());
    EXPECT_EQ(nullptr, assigned.find("only"));
    EXPECT_EQ("changed", text(*assigned.find("5")));
    // Self-assignment must keep all 199 entries; clearing the target before copying would lose
    // them.
    assigned = assigned;
    EXPECT_EQ(199u, assigned.size());

    StringMap empty;
    assigned = empty;
    EXPECT_TRUE(assigned.empty());
}

TEST(StringU32Map, IndexInsertsZero)
{
    StringU32Map map;
    EXPECT_EQ(0u, map["x"]);
    // Adding to a counter works without a prior insert, since a missing key starts at 0.
    map["x"] += 5;
    map["y"] = 7;
    EXPECT_EQ(5u, *map.find("x"));
    EXPECT_EQ(nullptr, map.find("z"));
    StringU32Map copy(map);
    copy["x"] = 1;
    EXPECT_EQ(5u, map["x"]);
    EXPECT_TRUE(map.erase("y"));
    EXPECT_EQ(1u, map.size());
}

// Number of Counted objects alive, which lets the test see a destruction without touching the
// object.
int g_alive = 0;

class Counted : public virtual IBase {
public:
    Counted() { ++g_alive; }
    ~Counted() override { --g_alive; }
};

TEST(U32RefMap, NodesHoldOneReferenceEach)
{
    g_alive = 0;
    {
        U32RefMap<Counted> map;
        Counted* a = new Counted();
        Counted* b = new Counted();
        // The arguments are the key, an extra number and the object, whose reference the new node
        // takes.
        TreeInsert first = map.insert(7, 100, a);
        EXPECT_TRUE(first.inserted);
        EXPECT_EQ(1, a->getReferenceCount());

        // An existing key wins: the call returns the first node and leaves its extra number at 100
        // and its object at a.
        TreeInsert again = map.insert(7, 200, b);
        EXPECT_FALSE(again.inserted);
        EXPECT_EQ(first.node, again.node);
        EXPECT_EQ(0, b->getReferenceCount()) << "nothing made, nothing referenced";
        EXPECT_EQ(100u, map.find(7)->extra);
        EXPECT_EQ(a, map.find(7)->object.get());

        // This gives b its first reference; without it nothing would own b, and the final count
        // would not reach 0.
        map.insert(3, 1, b);
        EXPECT_EQ(3u, map.begin()->key);
        EXPECT_TRUE(map.erase(7));
        // The one left alive is b, held under key 3.
        EXPECT_EQ(1, g_alive) << "erasing released the last reference";
        EXPECT_EQ(nullptr, map.find(7));
    }
    EXPECT_EQ(0, g_alive) << "the map's end released the rest";
}

TEST(U32MessageMap, IndexInsertsEmptyMessageAndCopiesStayApart)
{
    U32MessageMap map;
    EXPECT_EQ(0u, map[5].fieldCount()) << "a missing key gets an empty message";
    map[5].setU32(nv::FIELD_U32 | 1, 50);
    map[2].setU32(nv::FIELD_U32 | 1, 20);
    EXPECT_EQ(2u, map.size());
    // Key 2 comes first although 5 was inserted before it, since iteration follows key order.
    EXPECT_EQ(2u, map.begin()->key);
    ASSERT_NE(nullptr, map.find(5));
    EXPECT_EQ(50u, map.find(5)->getU32(nv::FIELD_U32 | 1, 0));
    EXPECT_EQ(nullptr, map.find(7));

    U32MessageMap copy(map);
    copy[5].setU32(nv::FIELD_U32 | 1, 51);
    EXPECT_EQ(50u, map.find(5)->getU32(nv::FIELD_U32 | 1, 0)) << "changing a copy leaves the original";
    EXPECT_EQ(51u, copy.find(5)->getU32(nv::FIELD_U32 | 1, 0));

    map = copy;
    EXPECT_EQ(51u, map.find(5)->getU32(nv::FIELD_U32 | 1, 0));
    EXPECT_TRUE(map.erase(5));
    EXPECT_FALSE(map.erase(5));
    // Erasing by iterator removes key 2, the last one left after 5 went.
    map.erase(map.begin());
    EXPECT_TRUE(map.empty());
    // The copy still has both entries, so erasing from the map it was assigned to did not reach
    // it.
    EXPECT_EQ(2u, copy.size());
}

// The hash index against an ordered map under churn: runs of ids, ids that
// differ only in high bits, 0 and the largest id, erased from the middle of
// probe runs and set again, through several growths and a clear.
TEST(U32Index, FindsWhatAnOrderedMapFindsUnderChurn)
{
    U32Index index;
    std::map<uint32_t, uint32_t> expected;
    // A fixed seed repeats the same sequence on each run, so a failure can be reproduced from its
    // step number.
    std::mt19937 random(7);
    std::vector<uint32_t> ids;
    for (uint32_t i = 0; i < 300; ++i)
        ids.push_back(i);
    // These ids are multiples of 2^20 with their low 20 bits all zero, so a hash that used low
    // bits alone would make them collide.
    for (uint32_t i = 1; i < 200; ++i)
        ids.push_back(i << 20);
    ids.push_back(0xFFFFFFFFu);
    ids.push_back(0xFFFFFFFEu);
    for (uint32_t round = 0; round < 2; ++round) {
        for (uint32_t step = 0; step < 20000; ++step) {
            const uint32_t id = ids[random() % ids.size()];
            // Two of three outcomes set and one erases, so the index stays well filled while
            // entries keep disappearing.
            switch (random() % 3) {
            case 0:
            case 1: {
                // The remainder is at most 0xFFFFFFFD, which keeps the two largest numbers out of
                // the stored values.
                const uint32_t value = random() % 0xFFFFFFFEu;
                index.set(id, value);
                expected[id] = value;
                break;
            }
            default: EXPECT_EQ(expected.erase(id) == 1, index.erase(id)) << id; break;
            }
            // Comparing sizes after each step stops the test at the first step where the two
            // diverge.
            ASSERT_EQ(expected.size(), index.size()) << step;
        }
        // Every id is looked up, including erased ones, for which the index must answer NONE.
        for (uint32_t id : ids) {
            auto at = expected.find(id);
            ASSERT_EQ(at == expected.end() ? uint32_t(U32Index::NONE) : at->second, index.find(id)) << id;
        }
        // The second round reuses the cleared index, but the generator runs on, so it meets a
        // different sequence.
        index.clear();
        expected.clear();
        EXPECT_EQ(U32Index::NONE, index.find(5));
        EXPECT_FALSE(index.erase(5));
    }
}

} // namespace
