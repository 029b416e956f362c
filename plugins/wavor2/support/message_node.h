#pragma once
// The record's list nodes and the operations that depend on a field's value
// type: making, copying, freeing and comparing a node's value.
#include <new>
#include <string.h>

#include "plugins/wavor2/support/message.h"
#include "plugins/wavor2/support/plugin_memory.h"

WAVOR2_BEGIN

namespace nv {

template <class T> struct valueNode : fieldNode {
    T value;
};

template <class T> T& nodeValue(fieldNode* n) { return static_cast<valueNode<T>*>(n)->value; }

template <class T> const T& nodeValue(const fieldNode* n) { return static_cast<const valueNode<T>*>(n)->value; }

template <class T> struct TypeTag {
    typedef T type;
};

// Calls f with the tag of the value type that a single-value key holds;
// false for a key of no single-value type.
template <class F> bool withSingleType(uint32_t key, F&& f)
{
    switch (key & KEY_TYPE_MASK) {
    case TYPE_U64: f(TypeTag<uint64_t>()); return true;
    case TYPE_STRING: f(TypeTag<string>()); return true;
    case TYPE_MESSAGE:
    case TYPE_RAW: f(TypeTag<byte_vector>()); return true;
    default: return false;
    }
}

template <class F> bool withArrayType(uint32_t key, F&& f)
{
    switch (key & KEY_TYPE_MASK) {
    case TYPE_BOOL_ARRAY: f(TypeTag<vector<bool>>()); return true;
    case TYPE_U32_ARRAY: f(TypeTag<vector<uint32_t>>()); return true;
    case TYPE_U64_ARRAY: f(TypeTag<vector<uint64_t>>()); return true;
    case TYPE_STRING_ARRAY: f(TypeTag<vector<string>>()); return true;
    case TYPE_MESSAGE_ARRAY:
    case TYPE_RAW_ARRAY: f(TypeTag<vector<byte_vector>>()); return true;
    default: return false;
    }
}

template <class F> bool withNodeType(uint32_t key, F&& f)
{
    return (key & KEY_ARRAY) ? withArrayType(key, f) : withSingleType(key, f);
}

// Nodes of u64 values are the one kind a record holds by the hundred
// (counters, byte totals): their blocks are kept when a list frees them and
// handed to the next u64 node, so a record made again and again takes no
// block from the runtime. They stay the runtime's blocks of the same size,
// so the host may still free any node itself, and a node the host made may
// be kept here. At most this many wait.
static const uint32_t KEPT_U64_NODES = 1024;
void* takeU64NodeBlock();
// False when the store is full: the caller frees the block.
bool keepU64NodeBlock(void* block);
// Gives every waiting block back to the runtime; answers how many. The
// library does this when it is unloaded, so that no block outlives it.
uint32_t freeKeptU64NodeBlocks();

template <class T> void* nodeBlock() { return pluginAlloc(sizeof(valueNode<T>)); }
template <> inline void* nodeBlock<uint64_t>() { return takeU64NodeBlock(); }

template <class T> fieldNode* makeNode(uint32_t key, const T& value)
{
    void* block = nodeBlock<T>();
    valueNode<T>* n = static_cast<valueNode<T>*>(block);
    n->key = key;
    n->next = nullptr;
    new (&n->value) T(value);
    return n;
}

inline void freeNode(fieldNode* n)
{
    withNodeType(n->key, [n](auto tag) {
        typedef typename decltype(tag)::type T;
        nodeValue<T>(n).~T();
    });
    if ((n->key & KEY_TYPE_MASK) != TYPE_U64 || !keepU64NodeBlock(n))
        pluginFree(n);
}

inline fieldNode* copyNode(const fieldNode* n)
{
    fieldNode* copy = nullptr;
    withNodeType(n->key, [&](auto tag) {
        typedef typename decltype(tag)::type T;
        copy = makeNode<T>(n->key, nodeValue<T>(n));
    });
    return copy;
}

inline bool valuesEqual(uint64_t a, uint64_t b) { return a == b; }
inline bool valuesEqual(uint32_t a, uint32_t b) { return a == b; }
inline bool valuesEqual(bool a, bool b) { return a == b; }
inline bool valuesEqual(const string& a, const string& b)
{
    return a.length() == b.length() && (a.length() == 0 || memcmp(a.data(), b.data(), a.length()) == 0);
}
inline bool valuesEqual(const byte_vector& a, const byte_vector& b)
{
    return a.size() == b.size() && (a.size() == 0 || memcmp(a.data(), b.data(), a.size()) == 0);
}
template <class T> bool valuesEqual(const vector<T>& a, const vector<T>& b)
{
    if (a.size() != b.size())
        return false;
    for (uint32_t i = 0; i < a.size(); ++i)
        if (!valuesEqual(a[i], b[i]))
            return false;
    return true;
}

inline bool nodesEqual(const fieldNode* a, const fieldNode* b)
{
    if (a->key != b->key)
        return false;
    bool equal = false;
    withNodeType(a->key, [&](auto tag) {
        typedef typename decltype(tag)::type T;
        equal = valuesEqual(nodeValue<T>(a), nodeValue<T>(b));
    });
    return equal;
}

inline const fieldNode* findNode(const fieldNode* head, uint32_t key)
{
    for (const fieldNode* n = head; n; n = n->next)
        if (n->key == key)
            return n;
    return nullptr;
}

inline fieldNode* findNode(fieldNode* head, uint32_t key)
{
    for (fieldNode* n = head; n; n = n->next)
        if (n->key == key)
            return n;
    return nullptr;
}

inline uint32_t countNodes(const fieldNode* head)
{
    uint32_t n = 0;
    for (; head; head = head->next)
        ++n;
    return n;
}

template <class T> T& message::single(uint32_t key, bool handOut)
{
    makePrivate();
    if (handOut)
        b->handedOut = 1;
    key &= ~uint32_t(KEY_SHORT_FORM);
    fieldNode* n = findNode(b->singles, key);
    if (!n) {
        n = makeNode<T>(key, T());
        n->next = b->singles;
        b->singles = n;
    }
    return nodeValue<T>(n);
}

template <class T> T& message::prependSingle(uint32_t key)
{
    makePrivate();
    fieldNode* n = makeNode<T>(key & ~uint32_t(KEY_SHORT_FORM), T());
    n->next = b->singles;
    b->singles = n;
    return nodeValue<T>(n);
}

template <class T> T& message::array(uint32_t key, bool handOut)
{
    makePrivate();
    if (handOut)
        b->handedOut = 1;
    key &= ~uint32_t(KEY_SHORT_FORM);
    fieldNode* n = findNode(b->arrays, key);
    if (!n) {
        n = makeNode<T>(key, T());
        n->next = b->arrays;
        b->arrays = n;
    }
    return nodeValue<T>(n);
}

} // namespace nv

WAVOR2_END
