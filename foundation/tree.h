#pragma once
// The one ordered container: a red-black tree written once and driven by
// callbacks. Owners embed a `tree`, give it a less function, the offset of the
// key inside their nodes and functions that make, destroy and clone nodes; the
// tree only links, unlinks, rebalances and searches.
#include <stddef.h>
#include <stdint.h>

// The three link words at the front of every node; the owner's value follows.
// Bit 0 of the parent word is the colour (1 = red), bit 1 belongs to the
// node's maker and is carried unchanged through every relink.
struct TreeNode {
    uintptr_t parentWord;
    TreeNode* left;
    TreeNode* right;
};

enum : uintptr_t { TREE_RED = 1, TREE_OWNER_TAG = 2, TREE_TAG_BITS = 3 };

// The key offset of every map whose key is the first member of its value.
enum : uint32_t { TREE_KEY_OFFSET = sizeof(TreeNode) };

typedef bool (*TreeLess)(uintptr_t user, const void* a, const void* b);
// Makes a node from a key (or from a record whose first member is the key),
// with its three link words zeroed.
typedef TreeNode* (*TreeMake)(const void* key);
// Destroys the value and frees the node; accepts null.
typedef void (*TreeDestroy)(TreeNode* node);
// Copies the source's link words and value into a new node.
typedef TreeNode* (*TreeClone)(const TreeNode* source);

struct TreeInsert {
    TreeNode* node;
    bool inserted;
};

class tree {
public:
    tree();
    tree(TreeLess less, uint32_t keyOffset, uintptr_t user);

    TreeNode* init(TreeLess less, uint32_t keyOffset, uintptr_t user);

    uint32_t size() const { return m_count; }
    bool empty() const { return m_count == 0; }
    TreeNode* begin() const { return m_header.left; }
    TreeNode* end() const { return const_cast<TreeNode*>(&m_header); }
    TreeNode* root() const { return reinterpret_cast<TreeNode*>(m_header.parentWord & ~TREE_TAG_BITS); }
    TreeNode* leftmost() const { return m_header.left; }
    TreeNode* rightmost() const { return m_header.right; }
    const void* key(const TreeNode* node) const { return reinterpret_cast<const char*>(node) + m_keyOffset; }
    TreeLess lessFunction() const { return m_less; }
    uintptr_t userWord() const { return m_user; }

    static TreeNode* next(TreeNode* position);
    static TreeNode* prev(TreeNode* position);

    TreeNode* insertEqual(const void* key, TreeMake make);
    TreeNode* insertEqual(TreeNode* hint, const void* key, TreeMake make);
    TreeInsert insertUnique(const void* key, TreeMake make);
    TreeNode* insertUnique(TreeNode* hint, const void* key, TreeMake make);

    void erase(TreeNode* node, TreeDestroy destroy);
    void erase(TreeNode* first, TreeNode* last, TreeDestroy destroy);
    uint32_t erase(const void* key, TreeDestroy destroy);
    void clear(TreeDestroy destroy);

    TreeNode* lower_bound(const void* key) const;
    TreeNode* upper_bound(const void* key) const;
    TreeNode* find(const void* key) const;
    uint32_t count(const void* key) const;

    void copyFrom(const tree& other, TreeClone clone);
    void assign(const tree& other, TreeClone clone, TreeDestroy destroy);
    void swap(tree& other);

private:
    tree(const tree&) = delete;
    tree& operator=(const tree&) = delete;

    bool less(const void* a, const void* b) const { return m_less(m_user, a, b); }
    void setRoot(TreeNode* node);
    void link(bool forceLeft, TreeNode* parent, TreeNode* node);
    TreeNode* makeAndLink(bool forceLeft, TreeNode* parent, const void* key, TreeMake make);
    TreeNode* copySubtree(const TreeNode* source, TreeNode* parent, TreeClone clone);
    static void destroySubtree(TreeNode* node, TreeDestroy destroy);
    void rotateLeft(TreeNode* x);
    void rotateRight(TreeNode* x);

    uint32_t m_count;
    TreeNode m_header;
    TreeLess m_less;
    uint32_t m_keyOffset;
    uintptr_t m_user;
};
