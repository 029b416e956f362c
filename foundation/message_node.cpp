/*
 * Makes, copies, assigns and frees list nodes whose value type is known only from their key, and
 * looks nodes up by key. createNode, cloneNode, assignNode and destroyNode each fill a small
 * action struct and pass it to withType, whose switch on the type code calls the action's run with
 * the matching type. NodeIndex works on a list head owned elsewhere: it walks the list while it is
 * short, then fills a hash table once and asks that instead.
 */
#include "foundation/message_node.h"

namespace nv {

namespace {

template <class T> field_node* make(uint32_t key, const T* init)
{
    // The inner braces fill the base part, so a copy starts unlinked too; T() makes a number 0
    // rather than indeterminate.
    field_node_of<T>* n =
        init ? new field_node_of<T>{{key, nullptr}, *init} : new field_node_of<T>{{key, nullptr}, T()};
    return n;
}

// The cast to the full type is needed: field_node has no virtual destructor, so deleting through
// it would not destroy the value.
template <class T> void drop(field_node* n) { delete static_cast<field_node_of<T>*>(n); }

// Applies the action with the value type of the key's type code.
template <class Action> void withType(uint32_t key, Action& act)
{
    switch (key & FIELD_TYPE_MASK) {
    case FIELD_U64: act.template run<uint64_t>(); break;
    case FIELD_ADDR6: act.template run<addr6>(); break;
    case FIELD_STRING: act.template run<string>(); break;
    case FIELD_MESSAGE:
    case FIELD_RAW: act.template run<byte_vector>(); break;
    case FIELD_BOOL_ARRAY: act.template run<vector<bool>>(); break;
    case FIELD_U32_ARRAY: act.template run<vector<uint32_t>>(); break;
    case FIELD_U64_ARRAY: act.template run<vector<uint64_t>>(); break;
    case FIELD_ADDR6_ARRAY: act.template run<vector<addr6>>(); break;
    case FIELD_STRING_ARRAY: act.template run<vector<string>>(); break;
    case FIELD_MESSAGE_ARRAY:
    case FIELD_RAW_ARRAY: act.template run<vector<byte_vector>>(); break;
    default: act.template run<byte_vector>(); break;
    }
}

struct Create {
    uint32_t key;
    field_node* result;
    template <class T> void run() { result = make<T>(key, static_cast<const T*>(nullptr)); }
};

struct Clone {
    const field_node* source;
    field_node* result;
    template <class T> void run() { result = make<T>(source->key, &nodeValue<T>(source)); }
};

struct Assign {
    field_node* target;
    const field_node* source;
    template <class T> void run()
    {
        if (target != source)
            nodeValue<T>(target) = nodeValue<T>(source);
    }
};

struct Destroy {
    field_node* node;
    template <class T> void run() { drop<T>(node); }
};

} // namespace

field_node* createNode(uint32_t key)
{
    Create c = {key, nullptr};
    withType(key, c);
    return c.result;
}

field_node* cloneNode(const field_node* n)
{
    Clone c = {n, nullptr};
    withType(n->key, c);
    return c.result;
}

void assignNode(field_node* target, const field_node* source)
{
    Assign a = {target, source};
    // Dispatches on the source's key alone, so a target with another type code would be cast to
    // the wrong node type.
    withType(source->key, a);
}

void destroyNode(field_node* n)
{
    Destroy d = {n};
    withType(n->key, d);
}

NodeIndex::NodeIndex(field_node*& list) : head(list), length(0), built(false)
{
    for (field_node* n = head; n; n = n->next)
        ++length;
}

NodeIndex::~NodeIndex()
{
    if (built)
        table.release();
}

field_node* NodeIndex::find(uint32_t key)
{
    if (!built && length >= 16)
        build();
    if (built) {
        fieldSlot<field_node*>* slot = table.find(key);
        return slot ? slot->value : nullptr;
    }
    for (field_node* n = head; n; n = n->next)
        if (n->key == key)
            return n;
    return nullptr;
}

field_node* NodeIndex::get(uint32_t key)
{
    if (!built && length >= 16)
        build();
    if (built) {
        field_node** slot = table.insert(key);
        if (slot) {
            // A null slot means the key is new. create touches only the list, so the slot pointer
            // still holds when the node is stored.
            if (!*slot)
                *slot = create(key);
            return *slot;
        }
    }
    for (field_node* n = head; n; n = n->next)
        if (n->key == key)
            return n;
    return create(key);
}

field_node* NodeIndex::create(uint32_t key)
{
    field_node* n = createNode(key);
    // New nodes go to the front, so those made here stand in reverse order of creation.
    n->next = head;
    head = n;
    ++length;
    return n;
}

void NodeIndex::build()
{
    table.init(TABLE_INITIAL_SIZE);
    // Without a table, built stays false and lookups go on walking the list.
    if (!table.size)
        return;
    built = true;
    for (field_node* n = head; n; n = n->next) {
        field_node** slot = table.insert(n->key);
        if (slot)
            *slot = n;
    }
}

} // namespace nv
