/*
 * Gives the typed set and maps their node handling while one untyped tree does the searching. A
 * call passes the tree a pointer to a key, or to a pair that starts with its key, plus a function
 * that makes, clones or destroys the concrete node. The tree hands back TreeNode pointers, which
 * are cast to the node type; this works because links is the first member. The tree does not know
 * how to free a node, so each clear or erase must name the matching destroy function.
 */
#include "foundation/maps.h"

bool treeLessString(uintptr_t, const void* a, const void* b)
{
    return *static_cast<const string*>(a) < *static_cast<const string*>(b);
}

bool treeLessU32(uintptr_t, const void* a, const void* b)
{
    return *static_cast<const uint32_t*>(a) < *static_cast<const uint32_t*>(b);
}

// ---- U32Set ----

namespace {

TreeNode* makeU32(const void* key)
{
    U32Set::Node* n = new U32Set::Node();
    n->key = *static_cast<const uint32_t*>(key);
    return &n->links;
}

void destroyU32(TreeNode* n) { delete reinterpret_cast<U32Set::Node*>(n); }

} // namespace

U32Set::U32Set() : items(treeLessU32, TREE_KEY_OFFSET, 0) {}

U32Set::~U32Set() { items.clear(destroyU32); }

bool U32Set::insert(uint32_t key) { return items.insertUnique(&key, makeU32).inserted; }

bool U32Set::contains(uint32_t key) const { return items.find(&key) != items.end(); }

bool U32Set::erase(uint32_t key) { return items.erase(&key, destroyU32) != 0; }

void U32Set::clear() { items.clear(destroyU32); }

// ---- StringMap ----

namespace {

// The key must stay first: insertUnique receives a pointer to the pair and compares through it as
// if it were a pointer to a string key.
struct StringPair {
    string key;
    string value;
};

TreeNode* makeStringKey(const void* key)
{
    StringMap::Node* n = new StringMap::Node();
    n->key = *static_cast<const string*>(key);
    return &n->links;
}

TreeNode* makeStringPair(const void* pair)
{
    const StringPair* p = static_cast<const StringPair*>(pair);
    StringMap::Node* n = new StringMap::Node();
    n->key = p->key;
    n->value = p->value;
    return &n->links;
}

// A clone starts with the source's link words copied as they stand, next to its own copies of key
// and value.
TreeNode* cloneStringPair(const TreeNode* source)
{
    const StringMap::Node* s = reinterpret_cast<const StringMap::Node*>(source);
    StringMap::Node* n = new StringMap::Node();
    n->links = s->links;
    n->key = s->key;
    n->value = s->value;
    return &n->links;
}

void destroyStringPair(TreeNode* n) { delete reinterpret_cast<StringMap::Node*>(n); }

} // namespace

StringMap::StringMap() : items(treeLessString, TREE_KEY_OFFSET, 0) {}

StringMap::StringMap(const StringMap& other) : items(treeLessString, TREE_KEY_OFFSET, 0)
{
    if (!other.empty())
        items.copyFrom(other.items, cloneStringPair);
}

StringMap& StringMap::operator=(const StringMap& other)
{
    items.assign(other.items, cloneStringPair, destroyStringPair);
    return *this;
}

StringMap::~StringMap() { items.clear(destroyStringPair); }

string& StringMap::operator[](const string& key)
{
    // lower_bound gives the first node whose key is not less than the one asked for, so a second
    // comparison is needed to tell found from absent. With "a" and "c" stored, "b" lands on "c",
    // and since "b" < "c" a node is inserted. The reference returned points into the node and ends
    // with it.
    TreeNode* n = items.lower_bound(&key);
    if (n == items.end() || key < reinterpret_cast<Node*>(n)->key)
        n = items.insertUnique(items.end(), &key, makeStringKey);
    return reinterpret_cast<Node*>(n)->value;
}

const string* StringMap::find(const string& key) const
{
    TreeNode* n = items.find(&key);
    return n == items.end() ? nullptr : &reinterpret_cast<Node*>(n)->value;
}

void StringMap::set(const string& key, const string& value)
{
    // An existing node keeps its place and gets only a new value; a new key goes in with its value
    // already set by makeStringPair.
    TreeNode* n = items.find(&key);
    if (n != items.end()) {
        reinterpret_cast<Node*>(n)->value = value;
        return;
    }
    StringPair pair = {key, value};
    items.insertUnique(&pair, makeStringPair);
}

bool StringMap::erase(const string& key) { return items.erase(&key, destroyStringPair) != 0; }

void StringMap::clear() { items.clear(destroyStringPair); }

// ---- StringU32Map ----

namespace {

TreeNode* makeStringU32(const void* key)
{
    StringU32Map::Node* n = new StringU32Map::Node();
    n->key = *static_cast<const string*>(key);
    // operator[] hands this value out for a new key, so counting with ++ can start from an absent
    // key.
    n->value = 0;
    return &n->links;
}

TreeNode* cloneStringU32(const TreeNode* source)
{
    const StringU32Map::Node* s = reinterpret_cast<const StringU32Map::Node*>(source);
    StringU32Map::Node* n = new StringU32Map::Node();
    n->links = s->links;
    n->key = s->key;
    n->value = s->value;
    return &n->links;
}

void destroyStringU32(TreeNode* n) { delete reinterpret_cast<StringU32Map::Node*>(n); }

} // namespace

StringU32Map::StringU32Map() : items(treeLessString, TREE_KEY_OFFSET, 0) {}

StringU32Map::StringU32Map(const StringU32Map& other) : items(treeLessString, TREE_KEY_OFFSET, 0)
{
    if (!other.empty())
        items.copyFrom(other.items, cloneStringU32);
}

StringU32Map& StringU32Map::operator=(const StringU32Map& other)
{
    items.assign(other.items, cloneStringU32, destroyStringU32);
    return *this;
}

StringU32Map::~StringU32Map() { items.clear(destroyStringU32); }

uint32_t& StringU32Map::operator[](const string& key)
{
    TreeNode* n = items.lower_bound(&key);
    if (n == items.end() || key < reinterpret_cast<Node*>(n)->key)
        n = items.insertUnique(items.end(), &key, makeStringU32);
    return reinterpret_cast<Node*>(n)->value;
}

const uint32_t* StringU32Map::find(const string& key) const
{
    TreeNode* n = items.find(&key);
    return n == items.end() ? nullptr : &reinterpret_cast<Node*>(n)->value;
}

bool StringU32Map::erase(const string& key) { return items.erase(&key, destroyStringU32) != 0; }

void StringU32Map::clear() { items.clear(destroyStringU32); }
