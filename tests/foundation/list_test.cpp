/*
 * Exercises a doubly linked list whose links live inside the items themselves. The fixture owns
 * five items, and the tests link, move and unlink them without any allocation of nodes. Results
 * are read by walking the next links, while a separate walk checks that the prev links agree.
 * Since an item has one pair of links, it must leave one list before entering another.
 */
#include "foundation/list.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

struct Item : list::node {
    const void* payload;
    int value;
};

std::vector<int> values(const list& l)
{
    std::vector<int> out;
    // The walk stops before end(), which is a bare node and not an Item, so the cast must never
    // reach it.
    for (list::node* p = l.begin(); p != l.end(); p = p->next)
        out.push_back(static_cast<Item*>(p)->value);
    return out;
}

// Checks that the prev links mirror the next links all the way round.
bool consistent(const list& l)
{
    // Starting at end() with a do-while covers the joints at both ends of the ring and also checks
    // an empty list once.
    list::node* p = l.end();
    do {
        if (p->next->prev != p)
            return false;
        p = p->next;
    } while (p != l.end());
    return true;
}

class ListTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (int i = 0; i < 5; ++i) {
            items[i].value = i;
            items[i].payload = &items[i];
        }
    }
    Item items[5];
};

TEST_F(ListTest, EmptyList)
{
    list l;
    EXPECT_EQ(0u, l.size());
    EXPECT_TRUE(l.empty());
    EXPECT_EQ(l.end(), l.begin());
    l.reverse();
    EXPECT_EQ(l.end(), l.begin());
    EXPECT_EQ(l.end(), l.end()->prev);
    // advance() takes its count by reference and leaves the steps it could not make: none were
    // possible here, so 3 remains.
    uint32_t n = 3;
    EXPECT_EQ(l.end(), l.advance(n));
    EXPECT_EQ(3u, n);
}

TEST_F(ListTest, InsertEraseAdvance)
{
    list l;
    EXPECT_EQ(&items[1], l.insert(l.end(), &items[1]));
    l.insert(l.begin(), &items[0]);
    l.insert(l.end(), &items[3]);
    // Insertion goes before the given position, which puts 2 between 1 and 3.
    l.insert(&items[3], &items[2]);
    EXPECT_EQ((std::vector<int>{0, 1, 2, 3}), values(l));
    EXPECT_TRUE(consistent(l));

    uint32_t n = 2;
    EXPECT_EQ(&items[2], l.advance(n));
    EXPECT_EQ(0u, n);

    EXPECT_EQ(&items[2], l.erase(&items[1]));
    EXPECT_EQ((std::vector<int>{0, 2, 3}), values(l));
    // The range is half-open and its end is returned, so 2 and 3 go and 0 stays.
    EXPECT_EQ(l.end(), l.erase(&items[2], l.end()));
    EXPECT_EQ((std::vector<int>{0}), values(l));
    EXPECT_TRUE(consistent(l));

    // Item 3 can be linked here because the range erase above took it out of l.
    list two;
    two.insert(two.end(), &items[3]);
    two.insert(two.end(), &items[4]);
    // Two items use up two of the five steps, leaving 3.
    n = 5;
    EXPECT_EQ(two.end(), two.advance(n));
    EXPECT_EQ(3u, n);
}

TEST_F(ListTest, FindSpliceReverseSwap)
{
    list l;
    for (int i = 0; i < 5; ++i)
        l.insert(l.end(), &items[i]);
    EXPECT_EQ(&items[3], findListNode(l.begin(), l.end(), &items[3]));
    EXPECT_EQ(l.end(), findListNode(l.begin(), l.end(), nullptr));
    // The range from item 2 up to item 3 holds item 2 alone, so the search for item 4 fails and
    // returns the range's end, item 3.
    EXPECT_EQ(&items[3], findListNode(&items[2], &items[3], &items[4]) == &items[3] ? &items[3] : nullptr);

    // Move [1, 3) to the end, then [3, 4) before the first node.
    l.splice(l.end(), &items[1], &items[3]);
    EXPECT_EQ((std::vector<int>{0, 3, 4, 1, 2}), values(l));
    l.splice(l.begin(), &items[3], &items[4]);
    EXPECT_EQ((std::vector<int>{3, 0, 4, 1, 2}), values(l));
    // An empty range placed before itself must leave the links untouched.
    l.splice(&items[4], &items[4], &items[4]);
    EXPECT_EQ((std::vector<int>{3, 0, 4, 1, 2}), values(l));
    EXPECT_TRUE(consistent(l));

    // Between two lists.
    list other;
    // Ranges follow the current links, not the array. With the order 3, 0, 4, 1, 2, going from
    // item 0 up to item 1 takes both 0 and 4.
    other.splice(other.end(), &items[0], &items[1]);
    EXPECT_EQ((std::vector<int>{0, 4}), values(other));
    EXPECT_EQ((std::vector<int>{3, 1, 2}), values(l));

    l.reverse();
    EXPECT_EQ((std::vector<int>{2, 1, 3}), values(l));
    EXPECT_TRUE(consistent(l));

    l.swap(other);
    EXPECT_EQ((std::vector<int>{0, 4}), values(l));
    EXPECT_EQ(3u, other.size());
}

} // namespace
