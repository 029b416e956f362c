/*
 * Keeps messages by u32 key in an ordered tree that links its nodes through TreeNode. The map
 * hands the tree functions that make, clone and destroy whole nodes, and casts between TreeNode
 * and Node, which needs links to stay the first member of Node. Nodes are allocated with new and
 * freed through destroyMessageNode.
 */
#include "foundation/message_map.h"

namespace {

TreeNode* makeMessageNode(const void* key)
{
    U32MessageMap::Node* n = new U32MessageMap::Node();
    n->key = *static_cast<const uint32_t*>(key);
    return &n->links;
}

TreeNode* cloneMessageNode(const TreeNode* source)
{
    const U32MessageMap::Node* s = reinterpret_cast<const U32MessageMap::Node*>(source);
    U32MessageMap::Node* n = new U32MessageMap::Node();
    n->links = s->links;
    n->key = s->key;
    n->value = s->value;
    return &n->links;
}

void destroyMessageNode(TreeNode* n) { delete reinterpret_cast<U32MessageMap::Node*>(n); }

} // namespace

U32MessageMap::U32MessageMap() : items(treeLessU32, TREE_KEY_OFFSET, 0) {}

U32MessageMap::U32MessageMap(const U32MessageMap& other) : items(treeLessU32, TREE_KEY_OFFSET, 0)
{
    if (!other.empty())
        items.copyFrom(other.items, cloneMessageNode);
}

U32MessageMap& U32MessageMap::operator=(const U32MessageMap& other)
{
    items.assign(other.items, cloneMessageNode, destroyMessageNode);
    return *this;
}

U32MessageMap::~U32MessageMap() { items.clear(destroyMessageNode); }

nv::message& U32MessageMap::operator[](uint32_t key)
{
    // lower_bound yields the first node whose key is not less than the one asked for, so a greater
    // key there means absent: with 3 and 7 stored, 5 finds 7 and is inserted.
    TreeNode* n = items.lower_bound(&key);
    if (n == items.end() || key < reinterpret_cast<Node*>(n)->key)
        n = items.insertUnique(items.end(), &key, makeMessageNode);
    return reinterpret_cast<Node*>(n)->value;
}

nv::message* U32MessageMap::find(uint32_t key) const
{
    TreeNode* n = items.find(&key);
    return n == items.end() ? nullptr : &reinterpret_cast<Node*>(n)->value;
}

bool U32MessageMap::erase(uint32_t key) { return items.erase(&key, destroyMessageNode) != 0; }

void U32MessageMap::erase(iterator position) { items.erase(position.position(), destroyMessageNode); }

void U32MessageMap::clear() { items.clear(destroyMessageNode); }
