/*
 * Keeps a message's fields in a counted body that copies share until one of them writes. A key's
 * family bits pick its store and value type: bools sit in a single slot or a table, u32 values in
 * a table, other scalars and arrays in two linked lists of nodes. Readers look the key up and fall
 * back to a default; writers call detachIfShared, then find or create the field. Comparing and
 * merging walk the other message's stores. The static emptyBody stands for no fields; it is known
 * by its address, not counted, not freed.
 */
#include "foundation/message.h"

#include <new>

#include "foundation/member_sort.h"
#include "foundation/message_node.h"

namespace nv {

namespace {

// A real table of unused slots lets lookups and walks run on the empty body without a special
// case.
fieldSlot<uint32_t> emptySlots[TABLE_INITIAL_SIZE] = {
    {SLOT_EMPTY, 0}, {SLOT_EMPTY, 0}, {SLOT_EMPTY, 0}, {SLOT_EMPTY, 0}, {SLOT_EMPTY, 0}, {SLOT_EMPTY, 0},
    {SLOT_EMPTY, 0}, {SLOT_EMPTY, 0}, {SLOT_EMPTY, 0}, {SLOT_EMPTY, 0}, {SLOT_EMPTY, 0},
};

// Constant-initialised, so messages built by other units' static
// initialisers find it ready.
message_body emptyBody = {
    nullptr, {emptySlots, TABLE_INITIAL_SIZE, 0}, nullptr, nullptr, SLOT_EMPTY, false, 1, false,
};

message_body* newBody()
{
    message_body* b = new message_body;
    b->bools = nullptr;
    b->u32s.init();
    b->scalars = nullptr;
    b->arrays = nullptr;
    b->singleBoolKey = SLOT_EMPTY;
    b->singleBoolValue = false;
    b->refs = 1;
    b->unshareable = false;
    return b;
}

void freeList(field_node* n)
{
    while (n) {
        field_node* next = n->next;
        destroyNode(n);
        n = next;
    }
}

// Runs when the last reference goes. releaseBody and detach both rule out emptyBody before they
// call it.
void freeBody(message_body* b)
{
    if (b->bools) {
        b->bools->release();
        delete b->bools;
    }
    freeList(b->scalars);
    freeList(b->arrays);
    b->u32s.release();
    delete b;
}

field_node* findNode(field_node* head, uint32_t key)
{
    for (field_node* n = head; n; n = n->next)
        if (n->key == key)
            return n;
    return nullptr;
}

// The key must already carry its family bits, because the node made for it gets its value type
// from them. New nodes go to the front of the list.
field_node* findOrCreate(field_node*& head, uint32_t key)
{
    field_node* n = findNode(head, key);
    if (n)
        return n;
    n = createNode(key);
    n->next = head;
    head = n;
    return n;
}

bool unlinkNode(field_node*& head, uint32_t key)
{
    for (field_node** link = &head; *link; link = &(*link)->next) {
        if ((*link)->key == key) {
            field_node* gone = *link;
            *link = gone->next;
            destroyNode(gone);
            return true;
        }
    }
    return false;
}

// One lasting value per type, so accessors that return references have something to refer to when
// a field is missing.
template <class T> const T& emptyValue()
{
    static const T value = T();
    return value;
}

// A key of another family finds nothing; a write with such a key goes to the
// field of its own family, so a node's value always has its key's type.
template <class T> const T* valueIn(field_node* head, uint32_t key, uint32_t code)
{
    if ((key & FIELD_TYPE_MASK) != code)
        return nullptr;
    field_node* n = findNode(head, key);
    return n ? &nodeValue<T>(n) : nullptr;
}

// Keeps the rest of the key and replaces its family bits, so setU32 with a string key writes a u32
// field.
uint32_t typed(uint32_t key, uint32_t code) { return (key & ~uint32_t(FIELD_TYPE_MASK)) | code; }

bool isArrayKey(uint32_t key) { return (key & FIELD_ARRAY) != 0; }

} // namespace

const message_body* emptyMessageBody() { return &emptyBody; }

// Construction and lifetime.

message::message() : body(&emptyBody) {}

message::message(const message& other) : body(other.body)
{
    if (body != &emptyBody) {
        // The new reference is counted first; if pointers into the body have been handed out,
        // detach gives this copy its own body and takes that reference back.
        ++body->refs;
        if (body->unshareable)
            detach();
    }
}

message::message(message&& other) : body(other.body) { other.body = &emptyBody; }

// A message made from bytes keeps what was read before a fault; callers that
// must know whether the bytes were whole call unflatten themselves.
message::message(const unsigned char* data, uint32_t length) : body(newBody())
{
    static_cast<void>(unflatten(data, length));
}

message::message(const byte_vector& data) : body(newBody()) { static_cast<void>(unflatten(data.data(), data.size())); }

message::~message() { releaseBody(); }

void message::releaseBody()
{
    if (body != &emptyBody && --body->refs == 0)
        freeBody(body);
    body = &emptyBody;
}

message& message::operator=(const message& other)
{
    // The reference on other's body is taken before the old one is released: on self-assignment
    // the count goes from 1 to 2 and back, instead of reaching 0. A body that must not be shared
    // is then copied, unless this message is its sole holder.
    message_body* b = other.body;
    if (b != &emptyBody)
        ++b->refs;
    releaseBody();
    body = b;
    if (body->unshareable)
        detachIfShared();
    return *this;
}

message& message::operator=(message&& other)
{
    // Without the check a self-move would release the body and lose the fields.
    if (this != &other) {
        releaseBody();
        body = other.body;
        other.body = &emptyBody;
    }
    return *this;
}

// The bytes may live in this message's own body: read them before letting go.
message& message::operator=(const byte_vector& data)
{
    message fresh(data);
    return *this = static_cast<message&&>(fresh);
}

// Tests the body, not the fields: a message whose fields were removed one by one keeps its own
// body, has a fieldCount of 0 and still answers false.
bool message::isEmpty() const { return body == &emptyBody; }

// Copy on write.

void message::detachIfShared()
{
    // emptyBody's count stays at 1, so it has to be recognised by address; writing into it would
    // change other messages that point at it.
    if (body == &emptyBody || body->refs >= 2)
        detach();
}

// Leaves this message with a body of its own, count 1 and not marked unshareable. Nodes are cloned
// onto the front, so a list A, B, C becomes C, B, A: the order of nodes has no meaning and may
// differ between equal messages.
void message::detach()
{
    message_body* former = body;
    message_body* b = newBody();
    if (former != &emptyBody) {
        b->singleBoolKey = former->singleBoolKey;
        b->singleBoolValue = former->singleBoolValue;
        if (former->bools) {
            b->bools = new fieldTable<bool>;
            b->bools->copyFrom(*former->bools);
        }
        // newBody has already set this table up, while copyFrom works on a raw one, as for the
        // bool table above, so the first storage is let go.
        b->u32s.release();
        b->u32s.copyFrom(former->u32s);
        for (field_node* n = former->scalars; n; n = n->next) {
            field_node* c = cloneNode(n);
            c->next = b->scalars;
            b->scalars = c;
        }
        for (field_node* n = former->arrays; n; n = n->next) {
            field_node* c = cloneNode(n);
            c->next = b->arrays;
            b->arrays = c;
        }
        if (--former->refs == 0)
            freeBody(former);
    }
    body = b;
}

// Called before a pointer or reference into the body is handed out. A later write through it must
// not show in another message, so the mark makes copies take their own body from then on. The mark
// stays until this body is dropped.
void message::modify()
{
    detachIfShared();
    body->unshareable = true;
}

// Presence and values.

bool message::hasBool(uint32_t key) const
{
    if ((key & FIELD_TYPE_MASK) != FIELD_BOOL)
        return false;
    if (body->singleBoolKey == key)
        return true;
    // While the single slot is in use there is no table, so another key cannot be present.
    if (body->singleBoolKey != SLOT_EMPTY)
        return false;
    return body->bools && body->bools->find(key);
}

bool message::hasU32(uint32_t key) const
{
    return (key & FIELD_TYPE_MASK) == FIELD_U32 && body->u32s.find(key) != nullptr;
}
bool message::hasField(uint32_t key) const { return findNode(body->scalars, key) != nullptr; }
bool message::hasArray(uint32_t key) const { return findNode(body->arrays, key) != nullptr; }

bool message::getBool(uint32_t key, bool def) const
{
    if ((key & FIELD_TYPE_MASK) != FIELD_BOOL)
        return def;
    if (body->singleBoolKey == key)
        return body->singleBoolValue;
    if (body->singleBoolKey != SLOT_EMPTY || !body->bools)
        return def;
    fieldSlot<bool>* s = body->bools->find(key);
    return s ? s->value : def;
}

uint32_t message::getU32(uint32_t key, uint32_t def) const
{
    if ((key & FIELD_TYPE_MASK) != FIELD_U32)
        return def;
    fieldSlot<uint32_t>* s = body->u32s.find(key);
    return s ? s->value : def;
}

uint64_t message::getU64(uint32_t key, uint64_t def) const
{
    const uint64_t* v = valueIn<uint64_t>(body->scalars, key, FIELD_U64);
    return v ? *v : def;
}

addr6 message::getAddr6(uint32_t key) const
{
    addr6 zero;
    memset(zero.bytes, 0, sizeof zero.bytes);
    return getAddr6(key, zero);
}

addr6 message::getAddr6(uint32_t key, const addr6& def) const
{
    const addr6* v = valueIn<addr6>(body->scalars, key, FIELD_ADDR6);
    return v ? *v : def;
}

string message::getString(uint32_t key, const string& def) const
{
    const string* v = valueIn<string>(body->scalars, key, FIELD_STRING);
    return v ? *v : def;
}

byte_vector message::getRaw(uint32_t key, const byte_vector& def) const
{
    const byte_vector* v = valueIn<byte_vector>(body->scalars, key, FIELD_RAW);
    return v ? *v : def;
}

byte_vector message::getMessage(uint32_t key, const byte_vector& def) const
{
    const byte_vector* v = valueIn<byte_vector>(body->scalars, key, FIELD_MESSAGE);
    return v ? *v : def;
}

message message::getMessage(uint32_t key, const message& def) const
{
    const byte_vector* v = valueIn<byte_vector>(body->scalars, key, FIELD_MESSAGE);
    return v ? message(*v) : def;
}

// This and the reference accessors below point into the body or at the shared empty value. The
// reference ends with its node, so it must not be relied on past a write to this message or the
// message's end; the get forms return copies. A missing field and a stored empty one look the same
// here; hasArray tells them apart.
const vector<bool>& message::boolArray(uint32_t key) const
{
    const vector<bool>* v = valueIn<vector<bool>>(body->arrays, key, FIELD_BOOL_ARRAY);
    return v ? *v : emptyValue<vector<bool>>();
}
const vector<uint32_t>& message::u32Array(uint32_t key) const
{
    const vector<uint32_t>* v = valueIn<vector<uint32_t>>(body->arrays, key, FIELD_U32_ARRAY);
    return v ? *v : emptyValue<vector<uint32_t>>();
}
const vector<uint64_t>& message::u64Array(uint32_t key) const
{
    const vector<uint64_t>* v = valueIn<vector<uint64_t>>(body->arrays, key, FIELD_U64_ARRAY);
    return v ? *v : emptyValue<vector<uint64_t>>();
}
const vector<addr6>& message::addr6Array(uint32_t key) const
{
    const vector<addr6>* v = valueIn<vector<addr6>>(body->arrays, key, FIELD_ADDR6_ARRAY);
    return v ? *v : emptyValue<vector<addr6>>();
}
const vector<string>& message::stringArray(uint32_t key) const
{
    const vector<string>* v = valueIn<vector<string>>(body->arrays, key, FIELD_STRING_ARRAY);
    return v ? *v : emptyValue<vector<string>>();
}
const vector<byte_vector>& message::rawArray(uint32_t key) const
{
    const vector<byte_vector>* v = valueIn<vector<byte_vector>>(body->arrays, key, FIELD_RAW_ARRAY);
    return v ? *v : emptyValue<vector<byte_vector>>();
}
const vector<byte_vector>& message::messageArray(uint32_t key) const
{
    const vector<byte_vector>* v = valueIn<vector<byte_vector>>(body->arrays, key, FIELD_MESSAGE_ARRAY);
    return v ? *v : emptyValue<vector<byte_vector>>();
}

const uint64_t& message::u64Value(uint32_t key) const
{
    const uint64_t* v = valueIn<uint64_t>(body->scalars, key, FIELD_U64);
    return v ? *v : emptyValue<uint64_t>();
}
const addr6& message::addr6Value(uint32_t key) const
{
    const addr6* v = valueIn<addr6>(body->scalars, key, FIELD_ADDR6);
    return v ? *v : emptyValue<addr6>();
}
const string& message::stringValue(uint32_t key) const
{
    const string* v = valueIn<string>(body->scalars, key, FIELD_STRING);
    return v ? *v : emptyValue<string>();
}
const byte_vector& message::rawValue(uint32_t key) const
{
    const byte_vector* v = valueIn<byte_vector>(body->scalars, key, FIELD_RAW);
    return v ? *v : emptyValue<byte_vector>();
}
const byte_vector& message::messageValue(uint32_t key) const
{
    const byte_vector* v = valueIn<byte_vector>(body->scalars, key, FIELD_MESSAGE);
    return v ? *v : emptyValue<byte_vector>();
}

vector<bool> message::getBoolArray(uint32_t key) const { return boolArray(key); }
vector<uint32_t> message::getU32Array(uint32_t key) const { return u32Array(key); }
vector<uint64_t> message::getU64Array(uint32_t key) const { return u64Array(key); }
vector<addr6> message::getAddr6Array(uint32_t key) const { return addr6Array(key); }
vector<string> message::getStringArray(uint32_t key) const { return stringArray(key); }
vector<byte_vector> message::getRawArray(uint32_t key) const { return rawArray(key); }
vector<byte_vector> message::getMessageArray(uint32_t key) const { return messageArray(key); }

uint32_t message::boolArraySize(uint32_t key) const { return boolArray(key).size(); }
uint32_t message::u32ArraySize(uint32_t key) const { return u32Array(key).size(); }
uint32_t message::u64ArraySize(uint32_t key) const { return u64Array(key).size(); }
uint32_t message::addr6ArraySize(uint32_t key) const { return addr6Array(key).size(); }
uint32_t message::stringArraySize(uint32_t key) const { return stringArray(key).size(); }
uint32_t message::rawArraySize(uint32_t key) const { return rawArray(key).size(); }
uint32_t message::messageArraySize(uint32_t key) const { return messageArray(key).size(); }

vector<uint32_t> message::keys() const
{
    vector<uint32_t> out;
    if (body->singleBoolKey != SLOT_EMPTY) {
        out.add(body->singleBoolKey);
    } else if (body->bools) {
        const fieldTable<bool>& t = *body->bools;
        // next(SLOT_EMPTY) gives the first used slot, and an index of size or more ends the walk.
        for (uint32_t i = t.next(SLOT_EMPTY); i < t.size; i = t.next(i))
            out.add(t.entries[i].key);
    }
    const fieldTable<uint32_t>& u = body->u32s;
    for (uint32_t i = u.next(SLOT_EMPTY); i < u.size; i = u.next(i))
        out.add(u.entries[i].key);
    for (field_node* n = body->scalars; n; n = n->next)
        out.add(n->key);
    for (field_node* n = body->arrays; n; n = n->next)
        out.add(n->key);
    return out;
}

uint32_t message::fieldCount() const
{
    uint32_t count = body->u32s.count;
    if (body->singleBoolKey != SLOT_EMPTY)
        ++count;
    else if (body->bools)
        count += body->bools->count;
    for (field_node* n = body->scalars; n; n = n->next)
        ++count;
    for (field_node* n = body->arrays; n; n = n->next)
        ++count;
    return count;
}

// Comparison.

namespace {

bool stringEqual(const string& a, const string& b)
{
    return a.length() == b.length() && memcmp(a.data(), b.data(), a.length()) == 0;
}

} // namespace

bool message::equals(const message& other) const { return equalsAt(other, 0); }

bool message::equalsAt(const message& other, uint32_t depth) const
{
    if (body == other.body)
        return true;
    // A key occurs once per message, so equal sizes are enough: with three fields here, two in
    // other and two in common, 3 != 2 makes them unequal.
    vector<uint32_t> same;
    sameFieldsAt(other, depth, same);
    return fieldCount() == same.size() && other.fieldCount() == same.size();
}

vector<uint32_t> message::sameFields(const message& other) const
{
    vector<uint32_t> out;
    sameFieldsAt(other, 0, out);
    return out;
}

// Walks other's fields and appends the keys that this message has with an equal value; depth is
// the nesting level of both messages, counted from 0 at the outermost.
void message::sameFieldsAt(const message& other, uint32_t depth, vector<uint32_t>& out) const
{
    const message_body* o = other.body;
    if (o->singleBoolKey != SLOT_EMPTY) {
        if (hasBool(o->singleBoolKey) && getBool(o->singleBoolKey, false) == o->singleBoolValue)
            out.add(o->singleBoolKey);
    } else if (o->bools) {
        const fieldTable<bool>& t = *o->bools;
        for (uint32_t i = t.next(SLOT_EMPTY); i < t.size; i = t.next(i)) {
            uint32_t k = t.entries[i].key;
            if (hasBool(k) && getBool(k, false) == t.entries[i].value)
                out.add(k);
        }
    }
    const fieldTable<uint32_t>& u = o->u32s;
    for (uint32_t i = u.next(SLOT_EMPTY); i < u.size; i = u.next(i)) {
        fieldSlot<uint32_t>* mine = body->u32s.find(u.entries[i].key);
        if (mine && mine->value == u.entries[i].value)
            out.add(u.entries[i].key);
    }
    // Each loop below looks up one key per field of other, so this message's lists are indexed
    // once up front.
    NodeIndex myScalars(body->scalars);
    NodeIndex myArrays(body->arrays);
    for (field_node* n = o->scalars; n; n = n->next) {
        field_node* mine = myScalars.find(n->key);
        if (!mine)
            continue;
        bool same = false;
        // Equal keys have equal family bits, so both nodes hold the same value type and one case
        // can read both. A family not listed counts as different.
        switch (n->key & FIELD_TYPE_MASK) {
        case FIELD_U64: same = nodeValue<uint64_t>(n) == nodeValue<uint64_t>(mine); break;
        case FIELD_ADDR6: same = nodeValue<addr6>(n) == nodeValue<addr6>(mine); break;
        case FIELD_STRING: same = stringEqual(nodeValue<string>(n), nodeValue<string>(mine)); break;
        case FIELD_RAW: same = nodeValue<byte_vector>(n) == nodeValue<byte_vector>(mine); break;
        // Nested messages are compared as messages, since the same fields may stand in another
        // order in the bytes.
        case FIELD_MESSAGE: same = nestedEqual(nodeValue<byte_vector>(n), nodeValue<byte_vector>(mine), depth); break;
        }
        if (same)
            out.add(n->key);
    }
    for (field_node* n = o->arrays; n; n = n->next) {
        field_node* mine = myArrays.find(n->key);
        if (!mine)
            continue;
        bool same = false;
        switch (n->key & FIELD_TYPE_MASK) {
        case FIELD_BOOL_ARRAY: same = nodeValue<vector<bool>>(n) == nodeValue<vector<bool>>(mine); break;
        case FIELD_U32_ARRAY: same = nodeValue<vector<uint32_t>>(n) == nodeValue<vector<uint32_t>>(mine); break;
        case FIELD_U64_ARRAY: same = nodeValue<vector<uint64_t>>(n) == nodeValue<vector<uint64_t>>(mine); break;
        case FIELD_ADDR6_ARRAY: same = nodeValue<vector<addr6>>(n) == nodeValue<vector<addr6>>(mine); break;
        case FIELD_STRING_ARRAY: {
            const vector<string>& a = nodeValue<vector<string>>(n);
            const vector<string>& b = nodeValue<vector<string>>(mine);
            same = a.size() == b.size();
            for (uint32_t i = 0; same && i < a.size(); ++i)
                same = stringEqual(a[i], b[i]);
            break;
        }
        case FIELD_RAW_ARRAY: same = nodeValue<vector<byte_vector>>(n) == nodeValue<vector<byte_vector>>(mine); break;
        case FIELD_MESSAGE_ARRAY: {
            const vector<byte_vector>& a = nodeValue<vector<byte_vector>>(n);
            const vector<byte_vector>& b = nodeValue<vector<byte_vector>>(mine);
            same = a.size() == b.size();
            for (uint32_t i = 0; same && i < a.size(); ++i)
                same = nestedEqual(a[i], b[i], depth);
            break;
        }
        }
        if (same)
            out.add(n->key);
    }
}

// Past the nesting bound the bytes decide: equal bytes are equal messages,
// and nothing recurses any further.
bool message::nestedEqual(const byte_vector& a, const byte_vector& b, uint32_t depth)
{
    if (depth + 1 >= MAX_NESTING)
        return a == b;
    message ma(a);
    message mb(b);
    return ma.equalsAt(mb, depth + 1);
}

// True when each field of other is here with an equal value, so an other without fields is
// contained in any message.
bool message::contains(const message& other) const
{
    vector<uint32_t> theirs = other.keys();
    vector<uint32_t> same;
    sameFieldsAt(other, 0, same);
    if (theirs.size() != same.size())
        return false;
    shellSort(theirs.begin(), theirs.end(), lessU32);
    shellSort(same.begin(), same.end(), lessU32);
    return theirs == same;
}

// Writing.

bool* message::boolSlot(uint32_t key)
{
    // The caller has already detached the body and set the key's family bits. One bool lives in
    // the body itself; a second key makes a table, moves the first into it and clears the slot.
    // Setting A and then B thus ends with both in the table and none in the slot.
    message_body* b = body;
    if (b->singleBoolKey == key)
        return &b->singleBoolValue;
    if (b->singleBoolKey != SLOT_EMPTY) {
        b->bools = new fieldTable<bool>;
        b->bools->init();
        bool* held = b->bools->insert(b->singleBoolKey);
        if (held)
            *held = b->singleBoolValue;
        b->singleBoolKey = SLOT_EMPTY;
        return b->bools->insert(key);
    }
    // Also reached after the single bool was removed, so the slot is used again; a new key starts
    // as false.
    if (!b->bools) {
        b->singleBoolKey = key;
        b->singleBoolValue = false;
        return &b->singleBoolValue;
    }
    return b->bools->insert(key);
}

void message::setBool(uint32_t key, bool value)
{
    // Comes before the slot is looked up, as detaching replaces the body the slot would lie in.
    // The setters below keep the same order.
    detachIfShared();
    bool* v = boolSlot(typed(key, FIELD_BOOL));
    if (v)
        *v = value;
}

void message::setU32(uint32_t key, uint32_t value)
{
    detachIfShared();
    uint32_t* v = body->u32s.insert(typed(key, FIELD_U32));
    if (v)
        *v = value;
}

void message::setU64(uint32_t key, uint64_t value)
{
    detachIfShared();
    nodeValue<uint64_t>(findOrCreate(body->scalars, typed(key, FIELD_U64))) = value;
}

void message::setAddr6(uint32_t key, const addr6& value)
{
    detachIfShared();
    nodeValue<addr6>(findOrCreate(body->scalars, typed(key, FIELD_ADDR6))) = value;
}

void message::setString(uint32_t key, const string& value)
{
    detachIfShared();
    nodeValue<string>(findOrCreate(body->scalars, typed(key, FIELD_STRING))) = value;
}

void message::setRaw(uint32_t key, const byte_vector& value)
{
    detachIfShared();
    byte_vector& target = nodeValue<byte_vector>(findOrCreate(body->scalars, typed(key, FIELD_RAW)));
    // value may be a reference to this very field, got from rawValue; assigning it to itself is
    // skipped. If the body was shared, value still lies in the former body, which its other
    // holders keep alive.
    if (&target != &value)
        target = value;
}

void message::setMessage(uint32_t key, const byte_vector& value)
{
    detachIfShared();
    byte_vector& target = nodeValue<byte_vector>(findOrCreate(body->scalars, typed(key, FIELD_MESSAGE)));
    if (&target != &value)
        target = value;
}

// Stores the flattened bytes as they are now; later changes to value do not follow.
void message::setMessage(uint32_t key, const message& value) { setMessage(key, value.flatten()); }

namespace {

template <class T> void replaceArray(message_body* b, uint32_t key, uint32_t code, const vector<T>& values)
{
    vector<T>& target = nodeValue<vector<T>>(findOrCreate(b->arrays, typed(key, code)));
    if (&target != &values)
        target = values;
}

} // namespace

void message::setBoolArray(uint32_t key, const vector<bool>& v)
{
    detachIfShared();
    replaceArray(body, key, FIELD_BOOL_ARRAY, v);
}
void message::setU32Array(uint32_t key, const vector<uint32_t>& v)
{
    detachIfShared();
    replaceArray(body, key, FIELD_U32_ARRAY, v);
}
void message::setU64Array(uint32_t key, const vector<uint64_t>& v)
{
    detachIfShared();
    replaceArray(body, key, FIELD_U64_ARRAY, v);
}
void message::setAddr6Array(uint32_t key, const vector<addr6>& v)
{
    detachIfShared();
    replaceArray(body, key, FIELD_ADDR6_ARRAY, v);
}
void message::setStringArray(uint32_t key, const vector<string>& v)
{
    detachIfShared();
    replaceArray(body, key, FIELD_STRING_ARRAY, v);
}
void message::setRawArray(uint32_t key, const vector<byte_vector>& v)
{
    detachIfShared();
    replaceArray(body, key, FIELD_RAW_ARRAY, v);
}
void message::setMessageArray(uint32_t key, const vector<byte_vector>& v)
{
    detachIfShared();
    replaceArray(body, key, FIELD_MESSAGE_ARRAY, v);
}

bool* message::mutableBool(uint32_t key)
{
    // modify comes first, so the body is private and marked before the pointer leaves. The pointer
    // can go stale when another bool key is added, since boolSlot then moves the single value into
    // a table. It may be null when the table gives no slot.
    modify();
    return boolSlot(typed(key, FIELD_BOOL));
}

uint32_t* message::mutableU32(uint32_t key)
{
    modify();
    return body->u32s.insert(typed(key, FIELD_U32));
}

// Builds the accessors for fields kept in nodes: a missing field is created, and the reference
// points into its node, so it lasts until the field is removed or the body is let go. T, list and
// code have to agree.
#define MUTABLE_ACCESS(Name, T, list, code)                                                                            \
    T& message::mutable##Name(uint32_t key)                                                                            \
    {                                                                                                                  \
        modify();                                                                                                      \
        return nodeValue<T>(findOrCreate(body->list, typed(key, code)));                                               \
    }

MUTABLE_ACCESS(U64, uint64_t, scalars, FIELD_U64)
MUTABLE_ACCESS(Addr6, addr6, scalars, FIELD_ADDR6)
MUTABLE_ACCESS(String, string, scalars, FIELD_STRING)
MUTABLE_ACCESS(Raw, byte_vector, scalars, FIELD_RAW)
MUTABLE_ACCESS(Message, byte_vector, scalars, FIELD_MESSAGE)
MUTABLE_ACCESS(BoolArray, vector<bool>, arrays, FIELD_BOOL_ARRAY)
MUTABLE_ACCESS(U32Array, vector<uint32_t>, arrays, FIELD_U32_ARRAY)
MUTABLE_ACCESS(U64Array, vector<uint64_t>, arrays, FIELD_U64_ARRAY)
MUTABLE_ACCESS(Addr6Array, vector<addr6>, arrays, FIELD_ADDR6_ARRAY)
MUTABLE_ACCESS(StringArray, vector<string>, arrays, FIELD_STRING_ARRAY)
MUTABLE_ACCESS(RawArray, vector<byte_vector>, arrays, FIELD_RAW_ARRAY)
MUTABLE_ACCESS(MessageArray, vector<byte_vector>, arrays, FIELD_MESSAGE_ARRAY)

#undef MUTABLE_ACCESS

void message::removeBool(uint32_t key)
{
    // Unlike the setters, the removers take the key as given, so a key of another family removes
    // nothing.
    detachIfShared();
    if (body->singleBoolKey == key)
        body->singleBoolKey = SLOT_EMPTY;
    else if (body->bools)
        body->bools->remove(key);
}

void message::removeU32(uint32_t key)
{
    detachIfShared();
    body->u32s.remove(key);
}

void message::removeField(uint32_t key)
{
    detachIfShared();
    unlinkNode(body->scalars, key);
}

void message::removeArray(uint32_t key)
{
    detachIfShared();
    unlinkNode(body->arrays, key);
}

namespace {

void unlinkMatching(field_node*& head, uint32_t pattern, uint32_t mask)
{
    // After a removal link stays where it is, since *link is already the next node to test; this
    // catches matches that stand side by side.
    field_node** link = &head;
    while (*link) {
        field_node* n = *link;
        if ((n->key & mask) == pattern) {
            *link = n->next;
            destroyNode(n);
        } else {
            link = &n->next;
        }
    }
}

template <class V> void removeMatchingSlots(fieldTable<V>& t, uint32_t pattern, uint32_t mask)
{
    for (uint32_t i = t.next(SLOT_EMPTY); i < t.size; i = t.next(i)) {
        if ((t.entries[i].key & mask) == pattern) {
            // The slot is marked deleted rather than empty, and the count is lowered by hand
            // because fieldCount reads it.
            t.entries[i].key = SLOT_DELETED;
            --t.count;
        }
    }
}

} // namespace

// Removes the fields whose key agrees with value in the bits set in mask; the other bits are free.
// With FIELD_TYPE_MASK as mask and FIELD_STRING as value the string fields go, and with mask 0 the
// pattern is 0 and each key matches.
void message::removeMatching(uint32_t value, uint32_t mask)
{
    // Detaching would give an empty message a body of its own, and isEmpty would then answer
    // false.
    if (body == &emptyBody)
        return;
    detachIfShared();
    uint32_t pattern = value & mask;
    // Bool keys lie below FIELD_U32 and masking cannot raise them, so a larger pattern matches
    // none of them.
    if (pattern < FIELD_U32) {
        if (body->singleBoolKey != SLOT_EMPTY) {
            if ((body->singleBoolKey & mask) == pattern)
                body->singleBoolKey = SLOT_EMPTY;
        } else if (body->bools) {
            removeMatchingSlots(*body->bools, pattern, mask);
        }
    }
    // Under the mask a u32 key's family bits become mask & FIELD_U32, so with other family bits in
    // the pattern no u32 key can match.
    if ((pattern & FIELD_TYPE_MASK) == (mask & FIELD_U32))
        removeMatchingSlots(body->u32s, pattern, mask);
    unlinkMatching(body->scalars, pattern, mask);
    unlinkMatching(body->arrays, pattern, mask);
}

// Copies other's fields over this message's; for a key in both, other's value wins, and fields
// held only here stay. An empty target takes over other's body by assignment instead of copying
// field by field.
void message::merge(const message& other)
{
    const message_body* o = other.body;
    if (o == body || o == &emptyBody)
        return;
    if (body == &emptyBody) {
        *this = other;
        return;
    }
    detachIfShared();
    message_body* b = body;
    if (o->singleBoolKey != SLOT_EMPTY) {
        bool* v = boolSlot(o->singleBoolKey);
        if (v)
            *v = o->singleBoolValue;
    } else if (o->bools) {
        // Several bools may be coming, so a table is used from the start and the single value held
        // here is moved into it; leaving the slot set would hide the table from hasBool and
        // getBool.
        if (b->singleBoolKey != SLOT_EMPTY) {
            b->bools = new fieldTable<bool>;
            b->bools->init();
            bool* held = b->bools->insert(b->singleBoolKey);
            if (held)
                *held = b->singleBoolValue;
            b->singleBoolKey = SLOT_EMPTY;
        } else if (!b->bools) {
            b->bools = new fieldTable<bool>;
            b->bools->init();
        }
        const fieldTable<bool>& t = *o->bools;
        for (uint32_t i = t.next(SLOT_EMPTY); i < t.size; i = t.next(i)) {
            bool* v = b->bools->insert(t.entries[i].key);
            if (v)
                *v = t.entries[i].value;
        }
    }
    const fieldTable<uint32_t>& u = o->u32s;
    for (uint32_t i = u.next(SLOT_EMPTY); i < u.size; i = u.next(i)) {
        uint32_t* v = b->u32s.insert(u.entries[i].key);
        if (v)
            *v = u.entries[i].value;
    }
    NodeIndex scalars(b->scalars);
    NodeIndex arrays(b->arrays);
    for (field_node* n = o->scalars; n; n = n->next)
        assignNode(scalars.get(n->key), n);
    for (field_node* n = o->arrays; n; n = n->next)
        assignNode(arrays.get(n->key), n);
}

// Leaves what differs from other: with A = 1, B = 2 here and A = 1, B = 3 there, A goes and B = 2
// stays. The list of keys is complete before the first removal, because sameFieldsAt reads the
// stores that the loop changes.
void message::removeUnchanged(const message& other)
{
    if (other.body == &emptyBody)
        return;
    vector<uint32_t> same;
    sameFieldsAt(other, 0, same);
    for (uint32_t i = 0; i < same.size(); ++i) {
        uint32_t k = same[i];
        // Array families are picked out first by their bit; of the scalars, keys below FIELD_U32
        // are bools, and what is neither bool nor u32 sits in the node list.
        if (isArrayKey(k))
            removeArray(k);
        else if (k < FIELD_U32)
            removeBool(k);
        else if ((k & FIELD_TYPE_MASK) == FIELD_U32)
            removeU32(k);
        else
            removeField(k);
    }
}

} // namespace nv
