/*
 * Implements a record as a handle on a counted body that copies share until one of them writes.
 * Writers first call makePrivate, which swaps a shared body for a deep copy, and then change the
 * bool store, the u32 table or one of the two node lists. The mutable accessors also mark the body
 * as handed out, and from then on copying the record copies the body at once, because a write
 * through such a reference can't be noticed. A small locked store, common to all records, keeps
 * freed u64 node blocks for reuse.
 */
#include "plugins/wavor2/support/message.h"

#include "plugins/wavor2/support/message_node.h"

WAVOR2_BEGIN

namespace nv {

namespace {

// Real slots let lookups on an empty record run without a special case. They are static memory, so
// they must never reach pluginFree or be grown; makePrivate sees to that by replacing the empty
// body before a write.
fieldEntry emptyBodyEntries[11] = {
    {EMPTY_KEY, 0}, {EMPTY_KEY, 0}, {EMPTY_KEY, 0}, {EMPTY_KEY, 0}, {EMPTY_KEY, 0}, {EMPTY_KEY, 0},
    {EMPTY_KEY, 0}, {EMPTY_KEY, 0}, {EMPTY_KEY, 0}, {EMPTY_KEY, 0}, {EMPTY_KEY, 0},
};

// Constant-initialised, so it exists before any static constructor runs;
// its count starts at 1 and so never reaches zero. Counts change with plain
// increments: records are used on one thread.
messageBody emptyBody = {nullptr, {emptyBodyEntries, 11, 0}, nullptr, nullptr, EMPTY_KEY, 0, nullptr, 1, 0};

void addRef(messageBody* b) { ++b->refs; }

void freeList(fieldNode* n)
{
    while (n) {
        fieldNode* next = n->next;
        freeNode(n);
        n = next;
    }
}

void freeBody(messageBody* b)
{
    // The table struct and its slots are separate blocks, so both are freed. The u32 table sits
    // inside the body and gives back only its slots.
    if (b->bools) {
        b->bools->destroy();
        pluginFree(b->bools);
    }
    b->u32s.destroy();
    freeList(b->singles);
    freeList(b->arrays);
    if (b->passThrough) {
        // Built with placement new in a pluginAlloc block, so the destructor has to be called by
        // hand before the block is freed.
        b->passThrough->~byte_vector();
        pluginFree(b->passThrough);
    }
    pluginFree(b);
}

// A deep copy; each list comes out in reverse order, as the copy pushes
// every node to the head of its new list.
messageBody* copyBody(const messageBody* from)
{
    // The block is raw memory and no constructor runs, so each member is assigned below. A member
    // added to the body needs its line here, in emptyBody and, if it owns memory, in freeBody.
    messageBody* b = static_cast<messageBody*>(pluginAlloc(sizeof(messageBody)));
    b->bools = nullptr;
    if (from->bools) {
        b->bools = static_cast<fieldTable*>(pluginAlloc(sizeof(fieldTable)));
        b->bools->initCopy(*from->bools);
    }
    b->u32s.initCopy(from->u32s);
    b->singles = nullptr;
    for (const fieldNode* n = from->singles; n; n = n->next) {
        fieldNode* c = copyNode(n);
        c->next = b->singles;
        b->singles = c;
    }
    b->arrays = nullptr;
    for (const fieldNode* n = from->arrays; n; n = n->next) {
        fieldNode* c = copyNode(n);
        c->next = b->arrays;
        b->arrays = c;
    }
    b->inlineBoolKey = from->inlineBoolKey;
    b->inlineBoolValue = from->inlineBoolValue;
    b->passThrough = nullptr;
    if (from->passThrough) {
        void* block = pluginAlloc(sizeof(byte_vector));
        b->passThrough = new (block) byte_vector(*from->passThrough);
    }
    // The single count belongs to the handle that takes the copy. No reference into the new body
    // exists yet, so its mark starts clear.
    b->refs = 1;
    b->handedOut = 0;
    return b;
}

bool removeNode(fieldNode*& head, uint32_t key)
{
    // Walking the links instead of the nodes lets the head be unhooked like any other node.
    for (fieldNode** link = &head; *link; link = &(*link)->next) {
        if ((*link)->key == key) {
            fieldNode* gone = *link;
            *link = gone->next;
            freeNode(gone);
            return true;
        }
    }
    return false;
}

// Drops the KEY_SHORT_FORM bits, so a field is found whether or not the caller's key carries them.
// Tables and lists must be searched with this form.
uint32_t storedKey(uint32_t key) { return key & ~uint32_t(KEY_SHORT_FORM); }

// The kept u64 node blocks, chained through their first word. A record
// stays on one thread, but different records may live on different
// threads, so the store is taken with a lock (held for a few loads).
struct KeptBlocks {
    void* head;
    uint32_t count;
    int locked;
    bool closed; // the library is going: nothing more waits
};
KeptBlocks keptU64 = {nullptr, 0, 0, false};

// The exchange returns the old value, so 0 means the lock is now ours. While it is held, the inner
// loop only reads, and the exchange is tried again once it looks free. The lock isn't recursive:
// taking it twice on one thread would spin forever.
void lockKept()
{
    while (__atomic_exchange_n(&keptU64.locked, 1, __ATOMIC_ACQUIRE))
        while (__atomic_load_n(&keptU64.locked, __ATOMIC_RELAXED))
            ;
}

void unlockKept() { __atomic_store_n(&keptU64.locked, 0, __ATOMIC_RELEASE); }

} // namespace

// The block comes back raw, a kept one still holding the old chain link in its first word, so the
// caller has to construct the node in it. The allocation runs after the lock is released.
void* takeU64NodeBlock()
{
    lockKept();
    void* block = keptU64.head;
    if (block) {
        keptU64.head = *static_cast<void**>(block);
        --keptU64.count;
    }
    unlockKept();
    return block ? block : pluginAlloc(sizeof(valueNode<uint64_t>));
}

// On true the store owns the block and has overwritten its first word, so the node in it must
// already be destroyed. On false, when the store is full or closed, the block still belongs to the
// caller.
bool keepU64NodeBlock(void* block)
{
    lockKept();
    bool kept = !keptU64.closed && keptU64.count < KEPT_U64_NODES;
    if (kept) {
        *static_cast<void**>(block) = keptU64.head;
        keptU64.head = block;
        ++keptU64.count;
    }
    unlockKept();
    return kept;
}

uint32_t freeKeptU64NodeBlocks()
{
    lockKept();
    void* block = keptU64.head;
    uint32_t freed = keptU64.count;
    // The whole chain is unhooked under the lock and freed after it, so other threads wait for a
    // few stores and not for every pluginFree.
    keptU64.head = nullptr;
    keptU64.count = 0;
    unlockKept();
    while (block) {
        void* next = *static_cast<void**>(block);
        pluginFree(block);
        block = next;
    }
    return freed;
}

namespace {

// The waiting blocks go back to the runtime when the library is unloaded
// (and at the process's end, where that is harmless); a u64 node freed
// after that, by a record destroyed later, goes straight back too.
struct KeptBlocksAtUnload {
    ~KeptBlocksAtUnload()
    {
        freeKeptU64NodeBlocks();
        lockKept();
        keptU64.closed = true;
        unlockKept();
    }
} keptBlocksAtUnload;

} // namespace

fieldNode* message::privateSingles()
{
    // Must come before the head is read: detaching replaces the body and its nodes, and a head
    // read earlier would belong to the old one.
    makePrivate();
    return b->singles;
}

messageBody* sharedEmptyBody() { return &emptyBody; }

message::message() : b(&emptyBody) { addRef(b); }

message::message(const message& other) : b(other.b)
{
    // Counted first, because detach gives up one count on the body it leaves; without this the
    // count taken away would be the other record's.
    addRef(b);
    if (b->handedOut)
        detach();
}

message::message(const unsigned char* data, uint32_t length) : b(&emptyBody)
{
    addRef(b);
    unflatten(data, length);
}

message::message(const byte_vector& data) : b(&emptyBody)
{
    addRef(b);
    unflatten(data.data(), data.size());
}

message::~message() { release(); }

// Leaves b pointing at a body that may be gone, so the caller must replace it or be ending the
// handle's life.
void message::release()
{
    if (--b->refs == 0)
        freeBody(b);
}

message& message::operator=(const message& other)
{
    if (other.b == b)
        return *this;
    messageBody* old = b;
    b = other.b;
    // The new body is counted before the old one is let go, so it can't vanish if freeing the old
    // body drops other holders.
    addRef(b);
    if (--old->refs == 0)
        freeBody(old);
    // Someone may still write through a reference into this body, so the handle takes its own copy
    // instead of sharing those later changes.
    if (b->handedOut && b->refs > 1)
        detach();
    return *this;
}

message& message::operator=(const byte_vector& data)
{
    // The bytes may belong to this record's own body, for instance through rawRef. They are fully
    // read into a separate record before the assignment can free that body.
    message fresh(data);
    return *this = fresh;
}

void message::detach()
{
    // The copy is made first, since release may free the body it is made from.
    messageBody* copy = copyBody(b);
    release();
    b = copy;
}

// Afterwards this handle alone holds the body. References and node pointers read earlier may still
// point into the previous one, so fetch them again after this call.
void message::makePrivate()
{
    if (b == &emptyBody || b->refs > 1)
        detach();
}

uint32_t message::fieldCount() const
{
    // Once a bool table exists it alone is counted, as the inline place is then empty. The lists
    // keep no length and are walked each time.
    uint32_t bools = b->bools ? b->bools->used : (b->inlineBoolKey != EMPTY_KEY ? 1 : 0);
    return bools + b->u32s.used + countNodes(b->singles) + countNodes(b->arrays);
}

// Presence and reading.

bool message::hasBool(uint32_t key) const
{
    key = storedKey(key);
    if (b->bools)
        return b->bools->find(key) != nullptr;
    // An unused inline place holds EMPTY_KEY, so that key must not pass as a match.
    return b->inlineBoolKey == key && key != EMPTY_KEY;
}

bool message::hasU32(uint32_t key) const { return b->u32s.find(storedKey(key)) != nullptr; }

bool message::hasField(uint32_t key) const { return findNode(b->singles, storedKey(key)) != nullptr; }

bool message::hasArray(uint32_t key) const { return findNode(b->arrays, storedKey(key)) != nullptr; }

const bool* message::boolRef(uint32_t key) const
{
    key = storedKey(key);
    if (b->bools) {
        const uint32_t* v = b->bools->find(key);
        // The bool is the first byte of the slot's value, the byte boolSlot hands out. The pointer
        // goes into the table or the body and doesn't outlive a write that moves either.
        return v ? reinterpret_cast<const bool*>(v) : nullptr;
    }
    if (b->inlineBoolKey == key && key != EMPTY_KEY)
        return reinterpret_cast<const bool*>(&b->inlineBoolValue);
    return nullptr;
}

bool message::getBool(uint32_t key, bool def) const
{
    const bool* v = boolRef(key);
    return v ? *v : def;
}

const uint32_t* message::u32Ref(uint32_t key) const { return b->u32s.find(storedKey(key)); }

uint32_t message::getU32(uint32_t key, uint32_t def) const
{
    const uint32_t* v = u32Ref(key);
    return v ? *v : def;
}

// Each generated reader returns a pointer into the node itself, or null when the key is absent.
// Raw data and nested records are both byte_vector: a nested record is held here in its flat form.
#define PLUGIN_SINGLE_REF(name, T)                                                                                     \
    const T* message::name(uint32_t key) const                                                                         \
    {                                                                                                                  \
        const fieldNode* n = findNode(b->singles, storedKey(key));                                                     \
        return n ? &nodeValue<T>(n) : nullptr;                                                                         \
    }
PLUGIN_SINGLE_REF(u64Ref, uint64_t)
PLUGIN_SINGLE_REF(stringRef, string)
PLUGIN_SINGLE_REF(rawRef, byte_vector)
PLUGIN_SINGLE_REF(messageRef, byte_vector)
#undef PLUGIN_SINGLE_REF

uint64_t message::getU64(uint32_t key, uint64_t def) const
{
    const uint64_t* v = u64Ref(key);
    return v ? *v : def;
}

string message::getString(uint32_t key, const string& def) const
{
    const string* v = stringRef(key);
    return v ? *v : def;
}

// An absent field and an empty one both come back as an empty vector; hasField tells them apart.
byte_vector message::getRaw(uint32_t key) const
{
    const byte_vector* v = rawRef(key);
    return v ? *v : byte_vector();
}

byte_vector message::getMessage(uint32_t key) const
{
    const byte_vector* v = messageRef(key);
    return v ? *v : byte_vector();
}

// The getter copies the whole array, while the size reader only divides its byte length by the
// element size: 12 bytes of uint32_t make 3 elements. Both treat an absent key as empty.
#define PLUGIN_ARRAY_READ(getName, sizeName, T, divisor)                                                               \
    vector<T> message::getName(uint32_t key) const                                                                     \
    {                                                                                                                  \
        const fieldNode* n = findNode(b->arrays, storedKey(key));                                                      \
        return n ? nodeValue<vector<T>>(n) : vector<T>();                                                              \
    }                                                                                                                  \
    uint32_t message::sizeName(uint32_t key) const                                                                     \
    {                                                                                                                  \
        const fieldNode* n = findNode(b->arrays, storedKey(key));                                                      \
        return n ? nodeValue<vector<T>>(n).vector_base::byteSize() / (divisor) : 0;                                    \
    }
PLUGIN_ARRAY_READ(getBoolArray, boolArraySize, bool, 1)
PLUGIN_ARRAY_READ(getU32Array, u32ArraySize, uint32_t, 4)
PLUGIN_ARRAY_READ(getU64Array, u64ArraySize, uint64_t, 8)
PLUGIN_ARRAY_READ(getStringArray, stringArraySize, string, sizeof(string))
PLUGIN_ARRAY_READ(getRawArray, rawArraySize, byte_vector, sizeof(byte_vector))
PLUGIN_ARRAY_READ(getMessageArray, messageArraySize, byte_vector, sizeof(byte_vector))
#undef PLUGIN_ARRAY_READ

// Writing.

unsigned char* message::boolSlot(uint32_t key)
{
    key = storedKey(key);
    // One bool needs no table. Setting a second, different key creates one with both entries, and
    // later bools go there.
    if (!b->bools) {
        if (b->inlineBoolKey == EMPTY_KEY) {
            b->inlineBoolKey = key;
            // Removing the inline bool clears only its key, so the old value has to be wiped when
            // the place is taken again.
            b->inlineBoolValue = 0;
        }
        if (b->inlineBoolKey == key)
            return &b->inlineBoolValue;
        // A second bool: both move into a table, and the inline place
        // stays unused from now on.
        b->bools = static_cast<fieldTable*>(pluginAlloc(sizeof(fieldTable)));
        b->bools->init();
        *b->bools->findOrInsert(b->inlineBoolKey) = b->inlineBoolValue;
        // merge and containsFields look at the inline place and the table both, so the moved bool
        // must not stay in the two.
        b->inlineBoolKey = EMPTY_KEY;
        b->inlineBoolValue = 0;
    }
    // The value's first byte; the other three stay 0.
    return reinterpret_cast<unsigned char*>(b->bools->findOrInsert(key));
}

bool& message::mutableBool(uint32_t key)
{
    makePrivate();
    // Marked only after makePrivate: a mark set earlier would land on the body shared with other
    // records, and the copy would start without it.
    b->handedOut = 1;
    return *reinterpret_cast<bool*>(boolSlot(key));
}

void message::setBool(uint32_t key, bool value)
{
    makePrivate();
    *boolSlot(key) = value ? 1 : 0;
}

uint32_t& message::mutableU32(uint32_t key)
{
    makePrivate();
    b->handedOut = 1;
    // The reference points into a table slot and goes stale when a later insert grows the table.
    // With 11 slots and five live fields, the next findOrInsert does so.
    return *b->u32s.findOrInsert(storedKey(key));
}

// No reference leaves this method, so the body isn't marked and later copies of the record can
// still share it.
void message::setU32(uint32_t key, uint32_t value)
{
    makePrivate();
    *b->u32s.findOrInsert(storedKey(key)) = value;
}

uint64_t& message::mutableU64(uint32_t key) { return single<uint64_t>(key, true); }
string& message::mutableString(uint32_t key) { return single<string>(key, true); }
byte_vector& message::mutableRaw(uint32_t key) { return single<byte_vector>(key, true); }
byte_vector& message::mutableMessage(uint32_t key) { return single<byte_vector>(key, true); }
void message::setU64(uint32_t key, uint64_t value) { single<uint64_t>(key, false) = value; }
void message::setString(uint32_t key, const string& value)
{
    string copy(value); // value may live in this record's body
    single<string>(key, false) = copy;
}
void message::setRaw(uint32_t key, const byte_vector& value)
{
    byte_vector copy(value);
    single<byte_vector>(key, false) = copy;
}
void message::setMessage(uint32_t key, const byte_vector& flat)
{
    byte_vector copy(flat);
    single<byte_vector>(key, false) = copy;
}
void message::setMessage(uint32_t key, const message& value)
{
    byte_vector flat;
    // Flattened before the field is touched, so value may be this very record: it is then nested
    // as it was before the call.
    value.flatten(flat);
    single<byte_vector>(key, false) = flat;
}

// The values are copied before the target is looked up, as they may be a reference to an array in
// this same body.
#define PLUGIN_ARRAY_WRITE(setName, mutableName, T)                                                                    \
    void message::setName(uint32_t key, const vector<T>& values)                                                       \
    {                                                                                                                  \
        vector<T> copy(values);                                                                                        \
        array<vector<T>>(key, false) = copy;                                                                           \
    }                                                                                                                  \
    vector<T>& message::mutableName(uint32_t key) { return array<vector<T>>(key, true); }
PLUGIN_ARRAY_WRITE(setBoolArray, mutableBoolArray, bool)
PLUGIN_ARRAY_WRITE(setU32Array, mutableU32Array, uint32_t)
PLUGIN_ARRAY_WRITE(setU64Array, mutableU64Array, uint64_t)
PLUGIN_ARRAY_WRITE(setStringArray, mutableStringArray, string)
PLUGIN_ARRAY_WRITE(setRawArray, mutableRawArray, byte_vector)
PLUGIN_ARRAY_WRITE(setMessageArray, mutableMessageArray, byte_vector)
#undef PLUGIN_ARRAY_WRITE

// Removal.

void message::removeBool(uint32_t key)
{
    // Tested before makePrivate, so removing an absent key doesn't cost a deep copy of a shared
    // body. The other single-key removers do the same.
    if (!hasBool(key))
        return;
    makePrivate();
    key = storedKey(key);
    if (b->bools)
        b->bools->remove(key);
    else
        b->inlineBoolKey = EMPTY_KEY;
}

void message::removeU32(uint32_t key)
{
    if (!hasU32(key))
        return;
    makePrivate();
    b->u32s.remove(storedKey(key));
}

void message::removeField(uint32_t key)
{
    if (!hasField(key))
        return;
    makePrivate();
    removeNode(b->singles, storedKey(key));
}

void message::removeArray(uint32_t key)
{
    if (!hasArray(key))
        return;
    makePrivate();
    removeNode(b->arrays, storedKey(key));
}

// Removes every field whose key agrees with value in the mask's bits. With value 0xFE0000 and mask
// 0xFF0000, key 0xFE0001 goes and 0xFF0001 stays; a mask of 0 matches every key.
void message::removeMasked(uint32_t value, uint32_t mask)
{
    if (b == &emptyBody)
        return;
    makePrivate();
    const uint32_t want = value & mask;
    if (b->inlineBoolKey != EMPTY_KEY && (b->inlineBoolKey & mask) == want)
        b->inlineBoolKey = EMPTY_KEY;
    // Gathered after makePrivate, so these point into the private body. The bool table may be
    // missing, hence the null test in the loop.
    fieldTable* tables[2] = {b->bools, &b->u32s};
    for (fieldTable* t : tables) {
        if (!t)
            continue;
        for (uint32_t i = 0; i < t->size; ++i) {
            uint32_t k = t->entries[i].key;
            if (k != EMPTY_KEY && k != DELETED_KEY && (k & mask) == want) {
                // Marked as deleted and not as empty, so that keys further along the same probe
                // chain are still found.
                t->entries[i].key = DELETED_KEY;
                --t->used;
            }
        }
    }
    fieldNode** lists[2] = {&b->singles, &b->arrays};
    for (fieldNode** head : lists) {
        for (fieldNode** link = head; *link;) {
            // After a removal the link already leads to the following node, so it moves on only
            // when the node stays.
            if (((*link)->key & mask) == want) {
                fieldNode* gone = *link;
                *link = gone->next;
                freeNode(gone);
            } else {
                link = &(*link)->next;
            }
        }
    }
}

// Whole records.

void message::merge(const message& other)
{
    // These cases change nothing, so they return before a shared body would be copied.
    if (other.b == b || other.b == &emptyBody || other.fieldCount() == 0)
        return;
    // An empty record takes over the other's body through assignment, which shares it where it
    // can, instead of copying field by field.
    if (b == &emptyBody) {
        *this = other;
        return;
    }
    // This also holds a count on the body read below, so it stays alive and unchanged while this
    // record is written.
    message keep(other); // other may be this record's own copy
    const messageBody* o = keep.b;
    makePrivate();
    // Where both records have a key, the other's value wins, for bools and u32s as for the lists
    // below.
    if (o->inlineBoolKey != EMPTY_KEY)
        setBool(o->inlineBoolKey, o->inlineBoolValue != 0);
    if (o->bools)
        for (uint32_t i = 0; i < o->bools->size; ++i) {
            const fieldEntry& e = o->bools->entries[i];
            if (e.key != EMPTY_KEY && e.key != DELETED_KEY)
                setBool(e.key, (e.value & 0xFF) != 0);
        }
    for (uint32_t i = 0; i < o->u32s.size; ++i) {
        const fieldEntry& e = o->u32s.entries[i];
        if (e.key != EMPTY_KEY && e.key != DELETED_KEY)
            setU32(e.key, e.value);
    }
    const fieldNode* heads[2] = {o->singles, o->arrays};
    fieldNode** mine[2] = {&b->singles, &b->arrays};
    for (int list = 0; list < 2; ++list) {
        for (const fieldNode* n = heads[list]; n; n = n->next) {
            fieldNode* existing = findNode(*mine[list], n->key);
            fieldNode* copy = copyNode(n);
            // The node is exchanged as a whole, so the old value needs no conversion to the new
            // one.
            if (existing) {
                // Replace in place, keeping the list's order.
                for (fieldNode** link = mine[list]; *link; link = &(*link)->next) {
                    if (*link == existing) {
                        copy->next = existing->next;
                        *link = copy;
                        freeNode(existing);
                        break;
                    }
                }
            } else {
                // New nodes go to the head, so they end up reversed: merging a list x, y into a
                // list holding only a gives y, x, a.
                copy->next = *mine[list];
                *mine[list] = copy;
            }
        }
    }
}

// Asks whether each field of other is here with an equal value; further fields in this record
// don't matter. The two may store their bools differently, so the lookups go through hasBool and
// getBool.
bool message::containsFields(const message& other) const
{
    const messageBody* o = other.b;
    if (o->inlineBoolKey != EMPTY_KEY &&
        (!hasBool(o->inlineBoolKey) || getBool(o->inlineBoolKey, false) != (o->inlineBoolValue != 0)))
        return false;
    if (o->bools)
        for (uint32_t i = 0; i < o->bools->size; ++i) {
            const fieldEntry& e = o->bools->entries[i];
            if (e.key != EMPTY_KEY && e.key != DELETED_KEY &&
                (!hasBool(e.key) || getBool(e.key, false) != ((e.value & 0xFF) != 0)))
                return false;
        }
    for (uint32_t i = 0; i < o->u32s.size; ++i) {
        const fieldEntry& e = o->u32s.entries[i];
        if (e.key != EMPTY_KEY && e.key != DELETED_KEY) {
            const uint32_t* v = u32Ref(e.key);
            if (!v || *v != e.value)
                return false;
        }
    }
    // Nodes are looked up by key, so the order of the lists doesn't count. It must not, as a deep
    // copy reverses them.
    for (const fieldNode* n = o->singles; n; n = n->next) {
        const fieldNode* mine = findNode(b->singles, n->key);
        if (!mine || !nodesEqual(mine, n))
            return false;
    }
    for (const fieldNode* n = o->arrays; n; n = n->next) {
        const fieldNode* mine = findNode(b->arrays, n->key);
        if (!mine || !nodesEqual(mine, n))
            return false;
    }
    return true;
}

bool message::contains(const message& other) const { return other.b == b || containsFields(other); }

bool message::equals(const message& other) const
{
    if (other.b == b)
        return true;
    const messageBody* o = other.b;
    uint32_t myBools = b->bools ? b->bools->used : (b->inlineBoolKey != EMPTY_KEY ? 1 : 0);
    uint32_t theirBools = o->bools ? o->bools->used : (o->inlineBoolKey != EMPTY_KEY ? 1 : 0);
    // Containment alone would accept extra fields here. Equal counts of each kind rule them out:
    // with fields 1 and 2 here and only 1 in other, the counts 2 and 1 already differ. It also
    // spares comparing values when the counts disagree.
    if (myBools != theirBools || b->u32s.used != o->u32s.used || countNodes(b->singles) != countNodes(o->singles) ||
        countNodes(b->arrays) != countNodes(o->arrays))
        return false;
    return containsFields(other);
}

} // namespace nv

WAVOR2_END
