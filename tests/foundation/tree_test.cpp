/*
 * Exercises the red-black tree with nodes made, cloned and destroyed by callbacks defined here,
 * which count their calls. After a change, checkTree walks the whole structure and checks links,
 * colours, key order, size and both ends, and keysForward and keysBackward compare the iteration
 * order with expected keys. The random tests keep a std::multiset in step with the tree as a
 * reference. The fixture gives each test an empty tree and at the end requires as many destroyed
 * nodes as made ones, so nodes that a test puts into other trees must be cleared or swapped back
 * first.
 */
#include "foundation/tree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <vector>

namespace {

// The links must stay the first member, because pointers to them are cast back to IntNode. The key
// must lie at TREE_KEY_OFFSET, the offset at which the trees are told to find it.
struct IntNode {
    TreeNode links;
    uint32_t key;
    uint32_t seq; // order of making, to tell equal keys apart
};

struct KeyAndTag {
    uint32_t key;
    bool tag;
};

// Counts from the node callbacks, reset before each fixture test and compared after it. Clones
// count as made.
int g_made = 0;
int g_destroyed = 0;
uint32_t g_seq = 0;

bool lessU32(uintptr_t, const void* a, const void* b)
{
    return *static_cast<const uint32_t*>(a) < *static_cast<const uint32_t*>(b);
}

// The same order as lessU32, but a function of its own that counts its calls.
int g_otherLessCalls = 0;
bool otherLessU32(uintptr_t, const void* a, const void* b)
{
    ++g_otherLessCalls;
    return *static_cast<const uint32_t*>(a) < *static_cast<const uint32_t*>(b);
}

// Odd keys get the owner's tag bit, so the walker can tell whether a relink
// dropped or moved it.
TreeNode* makeNode(const void* key)
{
    // The parentheses zero the node, so an even key starts with no bits set in its parent word.
    IntNode* node = new IntNode();
    node->key = *static_cast<const uint32_t*>(key);
    node->seq = g_seq++;
    if (node->key & 1)
        node->links.parentWord = TREE_OWNER_TAG;
    ++g_made;
    return &node->links;
}

void destroyNode(TreeNode* node)
{
    if (!node)
        return;
    ++g_destroyed;
    // Deleted through the type it was allocated as, which works because the links are the node's
    // first member.
    delete reinterpret_cast<IntNode*>(node);
}

TreeNode* cloneNode(const TreeNode* source)
{
    // This copies the link words of the source too, with the owner tag among them. The tree has to
    // set the links anew while keeping the tag, which the walker checks on the copy.
    IntNode* copy = new IntNode(*reinterpret_cast<const IntNode*>(source));
    ++g_made;
    return &copy->links;
}

IntNode* asInt(TreeNode* node) { return reinterpret_cast<IntNode*>(node); }
// The parent's address shares its word with the tag bits, so they are masked off before it is used
// as a pointer.
TreeNode* parentOf(const TreeNode* n) { return reinterpret_cast<TreeNode*>(n->parentWord & ~TREE_TAG_BITS); }
bool red(const TreeNode* n) { return (n->parentWord & TREE_RED) != 0; }

// Walks the whole structure and checks every red-black and bookkeeping rule;
// answers the black height of the subtree.
int checkSubtree(const tree& t, TreeNode* node, TreeNode* parent, int* nodes)
{
    // A missing child counts as black with height 1. A black root with two red leaves thus gets 1
    // from each leaf and answers 2.
    if (!node)
        return 1;
    ++*nodes;
    EXPECT_EQ(parent, parentOf(node));
    EXPECT_EQ((asInt(node)->key & 1) != 0, (node->parentWord & TREE_OWNER_TAG) != 0)
        << "owner tag of key " << asInt(node)->key;
    if (red(node)) {
        EXPECT_FALSE(node->left && red(node->left)) << "red node with red left child";
        EXPECT_FALSE(node->right && red(node->right)) << "red node with red right child";
    }
    if (node->left) {
        // Asking that the parent is not less than its left child, instead of that the child is
        // less, lets equal keys sit on either side.
        EXPECT_FALSE(t.lessFunction()(0, t.key(node), t.key(node->left)));
    }
    if (node->right) {
        EXPECT_FALSE(t.lessFunction()(0, t.key(node->right), t.key(node)));
    }
    int lh = checkSubtree(t, node->left, node, nodes);
    int rh = checkSubtree(t, node->right, node, nodes);
    EXPECT_EQ(lh, rh) << "black heights differ below key " << asInt(node)->key;
    // A red node adds nothing to the height, so paths may differ in their red nodes but not in
    // their black ones.
    return lh + (red(node) ? 0 : 1);
}

void checkTree(const tree& t)
{
    SCOPED_TRACE("tree walker");
    TreeNode* header = t.end();
    // The header carries the red mark while the root must be black; in an empty tree both ends
    // answer the header.
    EXPECT_TRUE(red(header));
    TreeNode* root = t.root();
    if (!root) {
        EXPECT_EQ(0u, t.size());
        EXPECT_EQ(header, t.leftmost());
        EXPECT_EQ(header, t.rightmost());
        return;
    }
    EXPECT_FALSE(red(root));
    int nodes = 0;
    checkSubtree(t, root, header, &nodes);
    // Nodes reached through the links are counted, so a lost or doubly linked node shows up as a
    // difference from the stored size.
    EXPECT_EQ(t.size(), static_cast<uint32_t>(nodes));
    TreeNode* lo = root;
    while (lo->left)
        lo = lo->left;
    TreeNode* hi = root;
    while (hi->right)
        hi = hi->right;
    // Both ends are found again from the root, to check that leftmost() and rightmost() were kept
    // up to date by inserts and erases.
    EXPECT_EQ(lo, t.leftmost());
    EXPECT_EQ(hi, t.rightmost());
}

std::vector<uint32_t> keysForward(const tree& t)
{
    std::vector<uint32_t> keys;
    for (TreeNode* n = t.begin(); n != t.end(); n = tree::next(n))
        keys.push_back(asInt(n)->key);
    return keys;
}

std::vector<uint32_t> keysBackward(const tree& t)
{
    std::vector<uint32_t> keys;
    // In an empty tree the step back from the end answers the end, so the loop does not run.
    // Otherwise the walk stops at the leftmost node and does not ask for the one before it.
    for (TreeNode* n = tree::prev(t.end()); n != t.end(); n = tree::prev(n)) {
        keys.push_back(asInt(n)->key);
        if (n == t.leftmost())
            break;
    }
    std::reverse(keys.begin(), keys.end());
    return keys;
}

class TreeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_made = g_destroyed = 0;
        t.init(lessU32, TREE_KEY_OFFSET, 0);
    }
    void TearDown() override
    {
        // Clearing comes before the comparison because nodes still in the tree have not been
        // counted as destroyed yet.
        t.clear(destroyNode);
        EXPECT_EQ(g_made, g_destroyed) << "every made node is destroyed exactly once";
    }
    tree t;
};

TEST_F(TreeTest, EmptyTree)
{
    uint32_t k = 7;
    EXPECT_EQ(t.end(), t.find(&k));
    EXPECT_EQ(t.end(), t.lower_bound(&k));
    EXPECT_EQ(t.end(), tree::prev(t.end()));
    EXPECT_EQ(0u, t.erase(&k, destroyNode));
    // With no root, the header's parent word holds the red mark and no address.
    EXPECT_EQ(TREE_RED, t.end()->parentWord);
    t.clear(destroyNode);
    EXPECT_EQ(0, g_destroyed);
    checkTree(t);
}

TEST_F(TreeTest, AscendingThousand)
{
    // Ascending keys always go in at the right edge, which would make a list of a tree that did
    // not rebalance.
    for (uint32_t k = 1; k <= 1000; ++k)
        t.insertUnique(&k, makeNode);
    EXPECT_EQ(1000u, t.size());
    EXPECT_EQ(1u, asInt(t.leftmost())->key);
    EXPECT_EQ(1000u, asInt(t.rightmost())->key);
    EXPECT_EQ(t.rightmost(), tree::prev(t.end()));
    checkTree(t);
    std::vector<uint32_t> expected(1000);
    for (uint32_t k = 0; k < 1000; ++k)
        expected[k] = k + 1;
    EXPECT_EQ(expected, keysForward(t));
    EXPECT_EQ(expected, keysBackward(t));
}

TEST_F(TreeTest, InsertUniqueOfPresentKeyKeepsNodeAndMakesNothing)
{
    uint32_t k = 42;
    TreeInsert first = t.insertUnique(&k, makeNode);
    EXPECT_TRUE(first.inserted);
    int made = g_made;
    TreeInsert again = t.insertUnique(&k, makeNode);
    EXPECT_FALSE(again.inserted);
    EXPECT_EQ(first.node, again.node);
    // The key has to be looked up before the node is made: a duplicate must not call the maker at
    // all.
    EXPECT_EQ(made, g_made);
    EXPECT_EQ(1u, t.size());
}

TEST_F(TreeTest, EqualKeysKeepInsertionOrderAndEraseOneAtATime)
{
    // The keys 3 and 9 lie on either side of the equal ones, so a count or a bound that runs too
    // far is noticed.
    uint32_t k = 5, other = 3, big = 9;
    t.insertEqual(&other, makeNode);
    t.insertEqual(&big, makeNode);
    TreeNode* a = t.insertEqual(&k, makeNode);
    TreeNode* b = t.insertEqual(&k, makeNode);
    TreeNode* c = t.insertEqual(&k, makeNode);
    checkTree(t);
    EXPECT_EQ(3u, t.count(&k));
    TreeNode* it = t.lower_bound(&k);
    EXPECT_EQ(a, it);
    it = tree::next(it);
    EXPECT_EQ(b, it);
    it = tree::next(it);
    EXPECT_EQ(c, it);
    EXPECT_EQ(t.upper_bound(&k), tree::next(it));

    // Erasing by key removes one node and answers 1, unlike std::multiset, which would remove all
    // three.
    EXPECT_EQ(1u, t.erase(&k, destroyNode));
    EXPECT_EQ(2u, t.count(&k));
    EXPECT_EQ(1u, t.erase(&k, destroyNode));
    EXPECT_EQ(1u, t.erase(&k, destroyNode));
    EXPECT_EQ(0u, t.erase(&k, destroyNode));
    EXPECT_EQ(0u, t.count(&k));
    EXPECT_EQ((std::vector<uint32_t>{3, 9}), keysForward(t));
    checkTree(t);
}

TEST_F(TreeTest, BoundsAndFind)
{
    for (uint32_t k : {10u, 20u, 30u})
        t.insertUnique(&k, makeNode);
    // The lower bound is the first key not less than the probe, the upper bound the first one
    // greater. For 15 both are 20; for 10 they are 10 and 20, and they differ only when the key is
    // present.
    struct Case {
        uint32_t key;
        int lower; // key at lower_bound, -1 for end
        int upper;
        bool found;
    } cases[] = {
        {5, 10, 10, false}, {10, 10, 20, true}, {15, 20, 20, false}, {30, 30, -1, true}, {31, -1, -1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        TreeNode* lo = t.lower_bound(&c.key);
        TreeNode* up = t.upper_bound(&c.key);
        EXPECT_EQ(c.lower, lo == t.end() ? -1 : static_cast<int>(asInt(lo)->key));
        EXPECT_EQ(c.upper, up == t.end() ? -1 : static_cast<int>(asInt(up)->key));
        EXPECT_EQ(c.found, t.find(&c.key) != t.end());
        EXPECT_EQ(c.found ? 1u : 0u, t.count(&c.key));
    }
}

// Thousands of random inserts (unique and equal) and erases (by node, by
// key, by range), checked against a reference container and the walker.
TEST_F(TreeTest, RandomInsertsAndErasesKeepInvariants)
{
    std::mt19937 rng(12345);
    std::multiset<uint32_t> reference;
    for (int round = 0; round < 20; ++round) {
        for (int i = 0; i < 400; ++i) {
            // Only 3000 different keys are drawn, so repeats are common and the duplicate paths
            // are used often.
            uint32_t k = rng() % 3000;
            if (rng() % 2) {
                TreeInsert r = t.insertUnique(&k, makeNode);
                EXPECT_EQ(reference.count(k) == 0, r.inserted);
                if (r.inserted)
                    reference.insert(k);
                EXPECT_EQ(k, asInt(r.node)->key);
            } else {
                t.insertEqual(&k, makeNode);
                reference.insert(k);
            }
        }
        for (int i = 0; i < 250; ++i) {
            uint32_t k = rng() % 3000;
            int mode = rng() % 3;
            if (mode == 0) {
                uint32_t removed = t.erase(&k, destroyNode);
                auto found = reference.find(k);
                EXPECT_EQ(found != reference.end() ? 1u : 0u, removed);
                // Erasing through an iterator removes a single entry from the reference; erasing
                // by value would drop all the equal ones.
                if (found != reference.end())
                    reference.erase(found);
            } else if (mode == 1) {
                TreeNode* n = t.lower_bound(&k);
                if (n != t.end()) {
                    // The node's key is read before the tree erases the node, because destroyNode
                    // frees it.
                    reference.erase(reference.find(asInt(n)->key));
                    t.erase(n, destroyNode);
                }
            } else {
                // The range is half open, from k up to but not including hi. When the random part
                // is 0 both bounds are the same node and nothing is erased.
                uint32_t hi = k + rng() % 20;
                t.erase(t.lower_bound(&k), t.lower_bound(&hi), destroyNode);
                reference.erase(reference.lower_bound(k), reference.lower_bound(hi));
            }
        }
        checkTree(t);
        ASSERT_EQ(reference.size(), t.size());
        std::vector<uint32_t> expected(reference.begin(), reference.end());
        ASSERT_EQ(expected, keysForward(t)) << "round " << round;
        ASSERT_EQ(expected, keysBackward(t)) << "round " << round;
    }
    // Erasing everything node by node empties the header again.
    while (t.size())
        t.erase(t.begin(), destroyNode);
    checkTree(t);
}

TEST_F(TreeTest, HintedInsertsMatchUnhinted)
{
    std::mt19937 rng(777);
    std::multiset<uint32_t> reference;
    for (int i = 0; i < 3000; ++i) {
        uint32_t k = rng() % 500;
        // Good hints (the right position, begin, end) and wrong ones alike.
        TreeNode* hint;
        // A hint may only save work: whatever position is passed, the key must end up in order.
        switch (rng() % 4) {
        case 0: hint = t.lower_bound(&k); break;
        case 1: hint = t.upper_bound(&k); break;
        case 2: hint = t.begin(); break;
        default: hint = t.end(); break;
        }
        if (rng() % 2) {
            bool present = reference.count(k) != 0;
            size_t before = t.size();
            TreeNode* n = t.insertUnique(hint, &k, makeNode);
            EXPECT_EQ(k, asInt(n)->key);
            // The hinted form answers just a node, so the size shows whether one was added.
            EXPECT_EQ(before + (present ? 0 : 1), t.size());
            if (!present)
                reference.insert(k);
        } else {
            TreeNode* n = t.insertEqual(hint, &k, makeNode);
            EXPECT_EQ(k, asInt(n)->key);
            reference.insert(k);
        }
    }
    checkTree(t);
    EXPECT_EQ(std::vector<uint32_t>(reference.begin(), reference.end()), keysForward(t));
}

TEST_F(TreeTest, HintAtEndAppendsInOrder)
{
    // Appending ascending keys with the end hint links at the rightmost
    // without a descent; the result must still balance.
    for (uint32_t k = 0; k < 2000; ++k)
        t.insertUnique(t.end(), &k, makeNode);
    // In this pass the end hint is wrong for every key but the last: 0 cannot go after 1999. Those
    // inserts have to find their own place, and each key ends up present twice.
    for (uint32_t k = 0; k < 2000; ++k)
        t.insertEqual(t.end(), &k, makeNode);
    checkTree(t);
    EXPECT_EQ(4000u, t.size());
    uint32_t k = 1999;
    EXPECT_EQ(2u, t.count(&k));
}

TEST_F(TreeTest, CopyAssignSwap)
{
    // A less function with a different address makes it visible whether a copy or an assignment
    // takes over the source's function.
    tree reversed(otherLessU32, TREE_KEY_OFFSET, 0);
    for (uint32_t k : {2u, 1u, 3u})
        t.insertUnique(&k, makeNode);

    tree copy(otherLessU32, TREE_KEY_OFFSET, 0);
    copy.copyFrom(t, cloneNode);
    EXPECT_EQ(3u, copy.size());
    EXPECT_EQ((std::vector<uint32_t>{1, 2, 3}), keysForward(copy));
    EXPECT_EQ(otherLessU32, copy.lessFunction()) << "the copy keeps its own less function";
    // Reset after the copy is made, so that only the calls of the lookup below are counted.
    g_otherLessCalls = 0;
    uint32_t probe = 3;
    EXPECT_NE(copy.end(), copy.find(&probe));
    EXPECT_LT(0, g_otherLessCalls);
    checkTree(copy);
    for (TreeNode *a = t.begin(), *b = copy.begin(); a != t.end(); a = tree::next(a), b = tree::next(b))
        EXPECT_NE(a, b) << "copies are new nodes";

    // assign replaces the old content; assigning to itself changes nothing.
    uint32_t extra = 99;
    reversed.insertUnique(&extra, makeNode);
    reversed.assign(t, cloneNode, destroyNode);
    EXPECT_EQ((std::vector<uint32_t>{1, 2, 3}), keysForward(reversed));
    // Destroying the old content first would also destroy the source here.
    reversed.assign(reversed, cloneNode, destroyNode);
    EXPECT_EQ(3u, reversed.size());

    // swap with an empty tree, both ways.
    tree empty(lessU32, TREE_KEY_OFFSET, 0);
    // The nodes change owner without being remade, so the root must now name the other tree's
    // header as its parent. The walker checks this, and that the emptied tree points back at
    // itself.
    empty.swap(t);
    EXPECT_EQ(0u, t.size());
    checkTree(t);
    checkTree(empty);
    EXPECT_EQ((std::vector<uint32_t>{1, 2, 3}), keysForward(empty));
    uint32_t k = 2;
    EXPECT_NE(empty.end(), empty.find(&k));
    EXPECT_EQ(empty.rightmost(), tree::prev(empty.end()));
    // Swapping back returns the nodes to the fixture's tree, where TearDown destroys them.
    t.swap(empty);
    checkTree(t);
    checkTree(empty);
    EXPECT_EQ((std::vector<uint32_t>{1, 2, 3}), keysForward(t));

    // The fixture clears only its own tree, so these nodes have to be destroyed here for the
    // counts to match.
    copy.clear(destroyNode);
    reversed.clear(destroyNode);
}

TEST_F(TreeTest, ClearHandsEveryNodeToDestroyOnce)
{
    for (uint32_t k = 0; k < 500; ++k)
        t.insertEqual(&k, makeNode);
    t.clear(destroyNode);
    // The count is checked before TearDown, so the 500 calls come from this clear alone.
    EXPECT_EQ(500, g_destroyed);
    checkTree(t);
    // The tree is usable again after a clear.
    uint32_t k = 4;
    EXPECT_TRUE(t.insertUnique(&k, makeNode).inserted);
    checkTree(t);
}

#ifndef _WIN32
// Plays a maker that fails to supply a node.
TreeNode* makeNull(const void*) { return nullptr; }

TEST(TreeDeathTest, LinkWithoutNodeStops)
{
    tree t(lessU32, TREE_KEY_OFFSET, 0);
    uint32_t k = 1;
    // The expected text is the condition of the assertion that stops the insert. The insert runs
    // in the child process, so the tree here stays empty and needs no clearing.
    EXPECT_DEATH(t.insertUnique(&k, makeNull), "y && z");
}
#endif

} // namespace
