#pragma once
// Typed maps and sets over the one red-black tree: each is a tree plus the
// node kind's make, destroy and clone functions. Keys come first in every
// node, so the key offset is the size of the link words.
#include <stdint.h>

#include "foundation/base.h"
#include "foundation/string.h"
#include "foundation/tree.h"

// Walks the nodes of a typed map in key order.
template <class Node> class TreeIterator {
public:
    explicit TreeIterator(TreeNode* n) : node(n) {}
    Node& operator*() const { return *reinterpret_cast<Node*>(node); }
    Node* operator->() const { return reinterpret_cast<Node*>(node); }
    TreeIterator& operator++()
    {
        node = tree::next(node);
        return *this;
    }
    bool operator==(const TreeIterator& other) const { return node == other.node; }
    bool operator!=(const TreeIterator& other) const { return node != other.node; }
    TreeNode* position() const { return node; }

private:
    TreeNode* node;
};

// Orders string keys by the string comparison; the user word is not used.
bool treeLessString(uintptr_t user, const void* a, const void* b);
bool treeLessU32(uintptr_t user, const void* a, const void* b);

class U32Set {
public:
    struct Node {
        TreeNode links;
        uint32_t key;
    };
    typedef TreeIterator<Node> iterator;

    U32Set();
    ~U32Set();

    // Answers whether the key was added (false when it was present).
    bool insert(uint32_t key);
    bool contains(uint32_t key) const;
    bool erase(uint32_t key);
    void clear();
    uint32_t size() const { return items.size(); }
    bool empty() const { return items.empty(); }
    iterator begin() const { return iterator(items.begin()); }
    iterator end() const { return iterator(items.end()); }

private:
    U32Set(const U32Set&) = delete;
    U32Set& operator=(const U32Set&) = delete;

    tree items;
};

class StringMap {
public:
    struct Node {
        TreeNode links;
        string key;
        string value;
    };
    typedef TreeIterator<Node> iterator;

    StringMap();
    StringMap(const StringMap& other);
    StringMap& operator=(const StringMap& other);
    ~StringMap();

    // Finds the key or inserts it with an empty value.
    string& operator[](const string& key);
    // The value of the key, or null.
    const string* find(const string& key) const;
    // Inserts or replaces.
    void set(const string& key, const string& value);
    bool erase(const string& key);
    void clear();
    void swap(StringMap& other) { items.swap(other.items); }
    uint32_t size() const { return items.size(); }
    bool empty() const { return items.empty(); }
    iterator begin() const { return iterator(items.begin()); }
    iterator end() const { return iterator(items.end()); }

private:
    tree items;
};

class StringU32Map {
public:
    struct Node {
        TreeNode links;
        string key;
        uint32_t value;
    };
    typedef TreeIterator<Node> iterator;

    StringU32Map();
    StringU32Map(const StringU32Map& other);
    StringU32Map& operator=(const StringU32Map& other);
    ~StringU32Map();

    // Finds the key or inserts it with the value 0.
    uint32_t& operator[](const string& key);
    const uint32_t* find(const string& key) const;
    bool erase(const string& key);
    void clear();
    uint32_t size() const { return items.size(); }
    bool empty() const { return items.empty(); }
    iterator begin() const { return iterator(items.begin()); }
    iterator end() const { return iterator(items.end()); }

private:
    tree items;
};

// A map from u32 keys to {u32, counted reference}: each node holds one
// reference on its object for as long as it lives.
template <class T> class U32RefMap {
public:
    struct Node {
        TreeNode links;
        uint32_t key;
        uint32_t extra;
        Reference<T> object;
    };
    typedef TreeIterator<Node> iterator;

    U32RefMap() : items(treeLessU32, TREE_KEY_OFFSET, 0) {}
    ~U32RefMap() { items.clear(destroy); }

    // Adds {extra, object} under the key unless the key is present; answers
    // the node holding the key and whether it was added.
    TreeInsert insert(uint32_t key, uint32_t extra, T* object)
    {
        Made made = {key, extra, object};
        return items.insertUnique(&made, make);
    }
    Node* find(uint32_t key) const
    {
        TreeNode* n = items.find(&key);
        return n == items.end() ? nullptr : reinterpret_cast<Node*>(n);
    }
    bool erase(uint32_t key) { return items.erase(&key, destroy) != 0; }
    void erase(iterator position) { items.erase(position.position(), destroy); }
    void clear() { items.clear(destroy); }
    uint32_t size() const { return items.size(); }
    bool empty() const { return items.empty(); }
    iterator begin() const { return iterator(items.begin()); }
    iterator end() const { return iterator(items.end()); }
    // The node of the greatest key, null when empty.
    Node* last() const { return items.empty() ? nullptr : reinterpret_cast<Node*>(items.rightmost()); }

private:
    U32RefMap(const U32RefMap&) = delete;
    U32RefMap& operator=(const U32RefMap&) = delete;

    struct Made {
        uint32_t key;
        uint32_t extra;
        T* object;
    };
    static TreeNode* make(const void* from)
    {
        const Made* m = static_cast<const Made*>(from);
        Node* n = new Node();
        n->key = m->key;
        n->extra = m->extra;
        n->object = m->object;
        return &n->links;
    }
    static void destroy(TreeNode* n) { delete reinterpret_cast<Node*>(n); }

    tree items;
};
