/*
 * Implements a red-black tree whose nodes are linked, coloured and rebalanced here, while
 * callbacks compare, make, clone and destroy them. A header embedded in the tree doubles as the
 * end position: its parent word holds the root, and its left and right hold the smallest and
 * largest nodes, or the header itself when the tree is empty. Insertions search for a parent, then
 * go through makeAndLink to link, which restores balance. Erasure unlinks and rebalances before it
 * destroys the node. Those header links, the colours and the count must stay in step, because
 * stepping, hints and searches all rely on them.
 */
#include "foundation/tree.h"

#include "foundation/platform.h"

#include <stdlib.h>

namespace {

// Nodes must be at least 4-byte aligned, so that the two low bits of an address are free for the
// tags masked off here.
inline TreeNode* parentOf(const TreeNode* node)
{
    return reinterpret_cast<TreeNode*>(node->parentWord & ~TREE_TAG_BITS);
}

// Every rewrite of a parent word keeps the node's colour and owner tag.
inline void setParent(TreeNode* node, TreeNode* parent)
{
    node->parentWord = reinterpret_cast<uintptr_t>(parent) | (node->parentWord & TREE_TAG_BITS);
}

inline bool isRed(const TreeNode* node) { return (node->parentWord & TREE_RED) != 0; }
// Absent children count as black, so callers may pass null here but not to isRed, which
// dereferences its argument.
inline bool isBlack(const TreeNode* node) { return node == nullptr || !isRed(node); }
inline void setRed(TreeNode* node) { node->parentWord |= TREE_RED; }
inline void setBlack(TreeNode* node) { node->parentWord &= ~static_cast<uintptr_t>(TREE_RED); }
inline void setColorOf(TreeNode* node, const TreeNode* from)
{
    node->parentWord = (node->parentWord & ~static_cast<uintptr_t>(TREE_RED)) | (from->parentWord & TREE_RED);
}

// Needs a non-null node, as does maximum.
inline TreeNode* minimum(TreeNode* node)
{
    while (node->left)
        node = node->left;
    return node;
}

inline TreeNode* maximum(TreeNode* node)
{
    while (node->right)
        node = node->right;
    return node;
}

[[noreturn]] void linkAssertion()
{
    static const char text[] = "Assertion failed: y && z, file tree, line 156\n";
    // Subtracting 1 keeps the terminating zero out of the output.
    platformWrite(PLATFORM_STDERR, text, sizeof text - 1);
    abort();
}

} // namespace

// No less function is set, so init must supply one before any operation that compares keys.
tree::tree() { init(nullptr, TREE_KEY_OFFSET, 0); }

tree::tree(TreeLess less, uint32_t keyOffset, uintptr_t user) { init(less, keyOffset, user); }

// Puts the tree in its empty state without destroying anything, so nodes still linked would be
// lost to it. Returns the end position.
TreeNode* tree::init(TreeLess less, uint32_t keyOffset, uintptr_t user)
{
    m_count = 0;
    // The header is red and the root is black, which is how prev tells the two apart: each is its
    // own grandparent.
    m_header.parentWord = TREE_RED;
    // Pointing both ends at the header makes begin() equal end() in an empty tree.
    m_header.left = &m_header;
    m_header.right = &m_header;
    m_less = less;
    m_keyOffset = keyOffset;
    m_user = user;
    return &m_header;
}

void tree::setRoot(TreeNode* node)
{
    // Keeping the tag bits keeps the header red, even when the root becomes null.
    m_header.parentWord = reinterpret_cast<uintptr_t>(node) | (m_header.parentWord & TREE_TAG_BITS);
}

TreeNode* tree::next(TreeNode* x)
{
    // With a right subtree, the successor is its smallest node. Otherwise it is the first ancestor
    // reached by climbing out of a left subtree.
    if (x->right) {
        return minimum(x->right);
    }
    TreeNode* y = parentOf(x);
    while (x == y->right) {
        x = y;
        y = parentOf(y);
    }
    // Stepping past the rightmost node: x climbed to the header, whose parent
    // is the root; the header is then the answer.
    if (x->right != y)
        x = y;
    // If the root is itself the rightmost node, the climb goes one step further, to x = header and
    // y = root. There x->right equals y, so x is already the end position and must not be
    // replaced.
    return x;
}

// Stepping back from the header gives the rightmost node. The leftmost node has no predecessor, so
// callers rule it out first.
TreeNode* tree::prev(TreeNode* x)
{
    // The header is the red node whose grandparent is itself; an empty tree's
    // header has no parent at all.
    if (isRed(x) && (parentOf(x) == nullptr || parentOf(parentOf(x)) == x))
        return x->right;
    if (x->left)
        return maximum(x->left);
    TreeNode* y = parentOf(x);
    while (x == y->left) {
        x = y;
        y = parentOf(y);
    }
    return y;
}

// Lifts x's right child into x's place; that child must exist. Key order is unchanged, so the
// header's leftmost and rightmost links need no update.
void tree::rotateLeft(TreeNode* x)
{
    TreeNode* y = x->right;
    x->right = y->left;
    if (y->left)
        setParent(y->left, x);
    TreeNode* xp = parentOf(x);
    setParent(y, xp);
    // The root is tested first because the header's left and right are the extreme nodes, not its
    // children, and can't show which side x hangs on.
    if (x == root())
        setRoot(y);
    else if (x == xp->left)
        xp->left = y;
    else
        xp->right = y;
    y->left = x;
    setParent(x, y);
}

void tree::rotateRight(TreeNode* x)
{
    TreeNode* y = x->left;
    x->left = y->right;
    if (y->right)
        setParent(y->right, x);
    TreeNode* xp = parentOf(x);
    setParent(y, xp);
    if (x == root())
        setRoot(y);
    else if (x == xp->right)
        xp->right = y;
    else
        xp->left = y;
    y->right = x;
    setParent(x, y);
}

// Attaches z under p and rebalances. Passing the header as p means the tree is empty. forceLeft
// skips the comparison, which a hinted insert needs when z equals p but belongs before it.
void tree::link(bool forceLeft, TreeNode* p, TreeNode* z)
{
    // A make callback that returns null ends up here and aborts.
    if (!p || !z)
        linkAssertion();
    TreeNode* header = &m_header;
    if (forceLeft || p == header || less(key(z), key(p))) {
        // When p is the header this also sets the leftmost link, so only the root and rightmost
        // remain to be set.
        p->left = z;
        if (p == header) {
            setRoot(z);
            m_header.right = z;
        } else if (p == m_header.left) {
            m_header.left = z;
        }
    } else {
        p->right = z;
        if (p == m_header.right)
            m_header.right = z;
    }
    z->left = nullptr;
    z->right = nullptr;
    // A new node is red, so no path gains a black node; the only rule it can break is that a red
    // node has no red parent.
    z->parentWord = reinterpret_cast<uintptr_t>(p) | (z->parentWord & TREE_OWNER_TAG) | TREE_RED;

    // The root test must come first, since the root's parent is the red header. A red parent can't
    // be the root, so the grandparent is a real node.
    while (z != root() && isRed(parentOf(z))) {
        TreeNode* zp = parentOf(z);
        TreeNode* zpp = parentOf(zp);
        if (zp == zpp->left) {
            TreeNode* uncle = zpp->right;
            if (uncle && isRed(uncle)) {
                // With a red uncle, recolouring keeps the black count of each path and moves a
                // possible red-red clash two levels up.
                setBlack(zp);
                setBlack(uncle);
                setRed(zpp);
                z = zpp;
            } else {
                // An inner grandchild is first turned into an outer one, so that a single rotation
                // at the grandparent finishes the job.
                if (z == zp->right) {
                    z = zp;
                    rotateLeft(z);
                }
                // Adding 10, 20, 30 in order arrives here with z = 30: 20 turns black, 10 turns
                // red, and rotating at 10 leaves 20 as root over two red children.
                zp = parentOf(z);
                zpp = parentOf(zp);
                setBlack(zp);
                setRed(zpp);
                rotateRight(zpp);
            }
        } else {
            TreeNode* uncle = zpp->left;
            if (uncle && isRed(uncle)) {
                setBlack(zp);
                setBlack(uncle);
                setRed(zpp);
                z = zpp;
            } else {
                if (z == zp->left) {
                    z = zp;
                    rotateRight(z);
                }
                zp = parentOf(z);
                zpp = parentOf(zp);
                setBlack(zp);
                setRed(zpp);
                rotateLeft(zpp);
            }
        }
    }
    // Covers the first node of a tree and a root turned red by the recolouring above.
    setBlack(root());
    ++m_count;
}

TreeNode* tree::makeAndLink(bool forceLeft, TreeNode* parent, const void* k, TreeMake make)
{
    TreeNode* node = make(k);
    link(forceLeft, parent, node);
    return node;
}

// Equal keys descend to the right, so a new duplicate lands after those already present.
TreeNode* tree::insertEqual(const void* k, TreeMake make)
{
    TreeNode* y = &m_header;
    TreeNode* x = root();
    while (x) {
        y = x;
        x = less(k, key(x)) ? x->left : x->right;
    }
    return makeAndLink(false, y, k, make);
}

// Uses the hint if k fits directly before h, which saves the descent; otherwise falls back to the
// full search. Keys equal to a neighbour are accepted.
TreeNode* tree::insertEqual(TreeNode* h, const void* k, TreeMake make)
{
    // An empty tree also enters here, because its leftmost link is the header; the count test then
    // keeps key() off the header.
    if (h == m_header.left) {
        if (m_count > 0 && !less(key(h), k))
            return makeAndLink(true, h, k, make);
        return insertEqual(k, make);
    }
    if (h == &m_header) {
        if (!less(k, key(m_header.right)))
            return makeAndLink(false, m_header.right, k, make);
        return insertEqual(k, make);
    }
    TreeNode* b = prev(h);
    if (!less(k, key(b)) && !less(key(h), k)) {
        // b and h are neighbours in order, so if b has a right subtree, h is the leftmost node in
        // it and its left side is free.
        if (b->right == nullptr)
            return makeAndLink(false, b, k, make);
        return makeAndLink(true, h, k, make);
    }
    return insertEqual(k, make);
}

// The descent compares in one direction only, so equality is settled afterwards against the
// predecessor of the insertion point. make runs only if the key is new; otherwise the existing
// node comes back with false.
TreeInsert tree::insertUnique(const void* k, TreeMake make)
{
    TreeNode* y = &m_header;
    TreeNode* x = root();
    bool smaller = true;
    while (x) {
        y = x;
        smaller = less(k, key(x));
        x = smaller ? x->left : x->right;
    }
    TreeNode* j = y;
    if (smaller) {
        // A key below the smallest has no predecessor to clash with. An empty tree also passes,
        // since smaller starts true and y is the header.
        if (j == m_header.left)
            return TreeInsert{makeAndLink(false, y, k, make), true};
        j = prev(j);
    }
    // With 20 as root over 10 and 30, inserting 20 goes right, then left of 30; the predecessor is
    // 20, so nothing is made. Inserting 25 takes the same path, but 20 < 25 lets it in.
    if (less(key(j), k))
        return TreeInsert{makeAndLink(false, y, k, make), true};
    return TreeInsert{j, false};
}

// Both neighbours must differ strictly from k for the hint to be used. The result doesn't tell a
// new node from an existing one.
TreeNode* tree::insertUnique(TreeNode* h, const void* k, TreeMake make)
{
    if (h == m_header.left) {
        if (m_count > 0 && less(k, key(h)))
            return makeAndLink(true, h, k, make);
        return insertUnique(k, make).node;
    }
    if (h == &m_header) {
        if (less(key(m_header.right), k))
            return makeAndLink(false, m_header.right, k, make);
        return insertUnique(k, make).node;
    }
    TreeNode* b = prev(h);
    if (less(key(b), k) && less(k, key(h))) {
        if (b->right == nullptr)
            return makeAndLink(false, b, k, make);
        return makeAndLink(true, h, k, make);
    }
    return insertUnique(k, make).node;
}

// y is the node that leaves its position, x the child that fills it, possibly null. xParent is
// tracked separately because a null x has no parent word to climb from.
void tree::erase(TreeNode* z, TreeDestroy destroy)
{
    TreeNode* y = z;
    TreeNode* x = nullptr;
    TreeNode* xParent = nullptr;

    if (y->left == nullptr) {
        x = y->right;
    } else if (y->right == nullptr) {
        x = y->left;
    } else {
        y = minimum(y->right);
        x = y->right;
    }

    if (y != z) {
        // z has two children: its successor y takes its place and colour.
        setParent(z->left, y);
        y->left = z->left;
        if (y != z->right) {
            xParent = parentOf(y);
            if (x)
                setParent(x, parentOf(y));
            // Must run before y's parent word is rewritten, as it still names the old parent.
            parentOf(y)->left = x;
            y->right = z->right;
            setParent(z->right, y);
        } else {
            // y is z's right child and keeps its own right subtree, so x's parent is y itself.
            xParent = y;
        }
        TreeNode* zp = parentOf(z);
        if (root() == z)
            setRoot(y);
        else if (zp->left == z)
            zp->left = y;
        else
            zp->right = y;
        setParent(y, zp);
        uintptr_t yRed = y->parentWord & TREE_RED;
        setColorOf(y, z);
        // z receives y's old colour, so that after y = z the test below sees the colour that was
        // lost from the tree. The extreme links need no change, because a node with two children
        // is neither extreme.
        z->parentWord = (z->parentWord & ~static_cast<uintptr_t>(TREE_RED)) | yRed;
        y = z;
    } else {
        TreeNode* zp = parentOf(z);
        xParent = zp;
        if (x)
            setParent(x, zp);
        if (root() == z)
            setRoot(x);
        else if (zp->left == z)
            zp->left = x;
        else
            zp->right = x;
        // The leftmost node has no left child, so its successor is the minimum of its right
        // subtree or else its parent. Erasing the last node makes that parent the header, which
        // restores the empty state.
        if (m_header.left == z)
            m_header.left = z->right == nullptr ? zp : minimum(x);
        if (m_header.right == z)
            m_header.right = z->left == nullptr ? zp : maximum(x);
    }

    // Losing a red node changes no black count. Losing a black one leaves paths through x one
    // short, which the loop repairs or passes upward.
    if (!isRed(y)) {
        while (x != root() && isBlack(x)) {
            if (x == xParent->left) {
                // The sibling can't be null: its side holds at least one more black node than x's
                // side.
                TreeNode* w = xParent->right;
                // A red sibling is rotated up, which gives x a black sibling and a red parent for
                // the cases below.
                if (isRed(w)) {
                    setBlack(w);
                    setRed(xParent);
                    rotateLeft(xParent);
                    w = xParent->right;
                }
                // Reddening the sibling makes both sides equally short, so the shortage moves up
                // to the parent.
                if (isBlack(w->left) && isBlack(w->right)) {
                    setRed(w);
                    x = xParent;
                    xParent = parentOf(xParent);
                } else {
                    // Only the near nephew is red; this rotation moves the red to the far side,
                    // where the final rotation needs it.
                    if (isBlack(w->right)) {
                        setBlack(w->left);
                        setRed(w);
                        rotateRight(w);
                        w = xParent->right;
                    }
                    // The sibling takes over the parent's colour and place, and the blackened
                    // parent supplies the missing black on x's side, so the loop can stop.
                    setColorOf(w, xParent);
                    setBlack(xParent);
                    if (w->right)
                        setBlack(w->right);
                    rotateLeft(xParent);
                    break;
                }
            } else {
                TreeNode* w = xParent->left;
                if (isRed(w)) {
                    setBlack(w);
                    setRed(xParent);
                    rotateRight(xParent);
                    w = xParent->left;
                }
                if (isBlack(w->right) && isBlack(w->left)) {
                    setRed(w);
                    x = xParent;
                    xParent = parentOf(xParent);
                } else {
                    if (isBlack(w->left)) {
                        setBlack(w->right);
                        setRed(w);
                        rotateLeft(w);
                        w = xParent->left;
                    }
                    setColorOf(w, xParent);
                    setBlack(xParent);
                    if (w->left)
                        setBlack(w->left);
                    rotateRight(xParent);
                    break;
                }
            }
        }
        // A red x makes up for the lost black by turning black.
        if (x)
            setBlack(x);
    }
    // The node leaves only once the tree is consistent again.
    destroy(y);
    --m_count;
}

// Erases first up to but not including last, which must be reachable from first by next. The whole
// range goes through clear, which skips rebalancing.
void tree::erase(TreeNode* first, TreeNode* last, TreeDestroy destroy)
{
    if (first == m_header.left && last == &m_header) {
        clear(destroy);
        return;
    }
    while (first != last) {
        TreeNode* victim = first;
        // Step on before erasing, since the victim's links are gone afterwards.
        first = next(first);
        erase(victim, destroy);
    }
}

// Removes at most one node: among equal keys, the first, because find starts from lower_bound.
uint32_t tree::erase(const void* k, TreeDestroy destroy)
{
    TreeNode* node = find(k);
    if (node == &m_header)
        return 0;
    erase(node, destroy);
    return 1;
}

void tree::destroySubtree(TreeNode* node, TreeDestroy destroy)
{
    // Recursion only to the right; the left spine is a loop.
    while (node) {
        destroySubtree(node->right, destroy);
        // Read before destroy, which frees the node. Nothing is unlinked, so the caller must reset
        // the header.
        TreeNode* left = node->left;
        destroy(node);
        node = left;
    }
}

void tree::clear(TreeDestroy destroy)
{
    if (m_count == 0 && root() == nullptr)
        return;
    destroySubtree(root(), destroy);
    setRoot(nullptr);
    m_header.left = &m_header;
    m_header.right = &m_header;
    m_count = 0;
}

// Finds the first node whose key isn't less than k, or the end. With 10, 20, 20, 30 and k = 20
// this is the first 20, while upper_bound gives 30.
TreeNode* tree::lower_bound(const void* k) const
{
    TreeNode* y = end();
    TreeNode* x = root();
    while (x) {
        if (!less(key(x), k)) {
            y = x;
            x = x->left;
        } else {
            x = x->right;
        }
    }
    return y;
}

TreeNode* tree::upper_bound(const void* k) const
{
    TreeNode* y = end();
    TreeNode* x = root();
    while (x) {
        if (less(k, key(x))) {
            y = x;
            x = x->left;
        } else {
            x = x->right;
        }
    }
    return y;
}

TreeNode* tree::find(const void* k) const
{
    TreeNode* j = lower_bound(k);
    // lower_bound has already ruled out a smaller key, so one more comparison settles equality.
    if (j == end() || less(k, key(j)))
        return end();
    return j;
}

// Walks the equal keys one by one, so the cost grows with their number.
uint32_t tree::count(const void* k) const
{
    TreeNode* last = upper_bound(k);
    uint32_t n = 0;
    for (TreeNode* it = lower_bound(k); it != last; it = next(it))
        ++n;
    return n;
}

// Copies the shape node for node without comparing keys. Recursion handles right subtrees and the
// loop follows the left spine.
TreeNode* tree::copySubtree(const TreeNode* x, TreeNode* p, TreeClone clone)
{
    TreeNode* top = clone(x);
    // The clone carries the source's colour and tag, which are kept; its pointers still lead into
    // the source tree and must be replaced.
    setParent(top, p);
    top->left = nullptr;
    top->right = nullptr;
    if (x->right)
        top->right = copySubtree(x->right, top, clone);
    p = top;
    x = x->left;
    while (x) {
        TreeNode* y = clone(x);
        setParent(y, p);
        y->left = nullptr;
        y->right = nullptr;
        p->left = y;
        if (x->right)
            y->right = copySubtree(x->right, y, clone);
        p = y;
        x = x->left;
    }
    return top;
}

// Needs a non-empty source and doesn't release nodes already held here; assign sees to both. The
// less function, key offset and user word aren't copied, so they must already suit the source's
// nodes.
void tree::copyFrom(const tree& other, TreeClone clone)
{
    TreeNode* newRoot = copySubtree(other.root(), &m_header, clone);
    setRoot(newRoot);
    m_header.left = minimum(newRoot);
    m_header.right = maximum(newRoot);
    m_count = other.m_count;
}

void tree::assign(const tree& other, TreeClone clone, TreeDestroy destroy)
{
    // Without this test, self-assignment would clear the source before copying it.
    if (&other == this)
        return;
    clear(destroy);
    m_count = 0;
    if (other.root())
        copyFrom(other, clone);
}

// Exchanges nodes and counts in constant time. Less function, key offset and user word stay put,
// so both trees must order and lay out keys alike.
void tree::swap(tree& other)
{
    if (&other == this)
        return;
    TreeNode* rootA = root();
    TreeNode* rootB = other.root();
    TreeNode* leftA = m_header.left;
    TreeNode* rightA = m_header.right;
    TreeNode* leftB = other.m_header.left;
    TreeNode* rightB = other.m_header.right;
    uint32_t countA = m_count;

    setRoot(rootB);
    other.setRoot(rootA);
    m_count = other.m_count;
    other.m_count = countA;

    if (rootB) {
        m_header.left = leftB;
        m_header.right = rightB;
        // The root's parent word names its header, so it must follow the root to the new tree or
        // stepping would end at the wrong header.
        setParent(rootB, &m_header);
    } else {
        // An empty side must point to its own header, not to the one its links came from.
        m_header.left = &m_header;
        m_header.right = &m_header;
    }
    if (rootA) {
        other.m_header.left = leftA;
        other.m_header.right = rightA;
        setParent(rootA, &other.m_header);
    } else {
        other.m_header.left = &other.m_header;
        other.m_header.right = &other.m_header;
    }
}
