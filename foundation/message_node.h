#pragma once
// The nodes of a message's scalar and array lists. A node's value type
// follows from the type code of its key, so nodes are made, copied and freed
// through these functions only.
#include "foundation/message.h"

namespace nv {

template <class T> struct field_node_of : field_node {
    T value;
};

template <class T> T& nodeValue(field_node* n) { return static_cast<field_node_of<T>*>(n)->value; }
template <class T> const T& nodeValue(const field_node* n) { return static_cast<const field_node_of<T>*>(n)->value; }

// A node for the key with its initial value (0, zero address, empty text or
// vector); the caller links it.
field_node* createNode(uint32_t key);
field_node* cloneNode(const field_node* n);
// Copies the value of a node of the same key.
void assignNode(field_node* target, const field_node* source);
void destroyNode(field_node* n);

// Finds, or finds and creates, the nodes of one list. Short lists are walked;
// from 16 nodes on a hash index takes over, so that filling, merging or
// comparing messages with many fields stays linear instead of walking the
// list once per field. The list must not change except through the index.
class NodeIndex {
public:
    explicit NodeIndex(field_node*& list);
    ~NodeIndex();

    field_node* find(uint32_t key);
    field_node* get(uint32_t key);

private:
    NodeIndex(const NodeIndex&) = delete;
    NodeIndex& operator=(const NodeIndex&) = delete;

    field_node* create(uint32_t key);
    void build();

    field_node*& head;
    uint32_t length;
    bool built;
    fieldTable<field_node*> table;
};

} // namespace nv
