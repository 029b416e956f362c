/*
 * Declares a record of typed fields found by 32-bit keys, held through one pointer to a counted
 * body. Bools and u32 values go into tables, while other single values and arrays hang off two
 * linked lists. Typed-id calls take the key out of the id and forward to the named methods, so the
 * id's type picks the kind of storage at compile time. Nested messages pass in and out as bytes,
 * which is why comparing or dumping them means reading them again, level by level. Any change
 * depends on the message first having a body of its own.
 */
#pragma once
// The typed message record. Copies share one body until one of them changes
// (copy on write); a body that handed out a writable reference is never
// shared again, so such a reference can only ever reach its own message.
#include <stdint.h>
#include <string.h>

#include "foundation/message_field_table.h"
#include "foundation/message_fields.h"
#include "foundation/message_ids.h"
#include "foundation/string.h"
#include "foundation/vector.h"

// Declared before the namespace opens, so the dump signatures mean these global types and do not
// introduce new ones inside nv. References need no full definition.
class ostream;
class BufferWriter;

namespace nv {

// The 16 address bytes of an addr6 field, in network order.
struct addr6 {
    // A plain array with no constructor: a local "addr6 a;" holds indeterminate bytes, while
    // "addr6 a{};" holds sixteen zeros.
    unsigned char bytes[16];

    // The array is the whole struct and has no padding, so comparing 16 bytes compares the whole
    // value.
    bool operator==(const addr6& other) const { return memcmp(bytes, other.bytes, 16) == 0; }
    bool operator!=(const addr6& other) const { return !(*this == other); }
};

// Raw fields and nested messages share this type, so the compiler cannot tell them apart. The
// method name or the id type has to say which is meant.
typedef vector<unsigned char> byte_vector;

// The node has a key and a link but no value and no virtual destructor. Deleting or copying
// through a field_node* would not handle anything a larger node type adds, so such work must use
// the real type.
struct field_node {
    uint32_t key;
    field_node* next;
};

// The u32 table is embedded, while the bool table and both lists are reached through raw pointers.
// The struct has no destructor, so destroying a body does not by itself free what those pointers
// lead to.
struct message_body {
    fieldTable<bool>* bools;
    fieldTable<uint32_t> u32s;
    field_node* scalars;
    field_node* arrays;
    // Space for one bool entry in the body itself, beside the bools table, so the table pointer
    // alone does not settle which bools are present.
    uint32_t singleBoolKey;
    bool singleBoolValue;
    // The type gives no atomicity by itself, and two message objects used on different threads can
    // still point to the same body.
    uint32_t refs;
    // Makes a later copy take its own body even when refs is 1. For example, after "string& s =
    // a.mutableString(k); message b = a;", a write through s must change a and leave b as it was.
    bool unshareable;
};

// Nested messages are read and compared or dumped recursively; deeper than
// this, compare falls back to their bytes and the dump stops with one line.
static const uint32_t MAX_NESTING = 100;

class message {
public:
    message();
    message(const message& other);
    message(message&& other);
    // A constructor has no return value to report bytes that cannot be read. Callers who need to
    // know should default-construct and check the result of unflatten.
    message(const unsigned char* data, uint32_t length);
    // Without explicit, handing a byte_vector to equals or merge would quietly parse it into a
    // temporary message.
    explicit message(const byte_vector& data);
    ~message();

    message& operator=(const message& other);
    message& operator=(message&& other);
    message& operator=(const byte_vector& data);

    // Presence.
    bool hasBool(uint32_t key) const;
    bool hasU32(uint32_t key) const;
    // One test serves u64, addr6, string, raw and nested message fields; the has overloads for
    // those five ids all come here.
    bool hasField(uint32_t key) const;
    bool hasArray(uint32_t key) const;

    // Value or default.
    bool getBool(uint32_t key, bool def) const;
    uint32_t getU32(uint32_t key, uint32_t def) const;
    // No byte swapping happens here: the number goes through unchanged, so getBE32 and getU32
    // answer the same for one key.
    uint32_t getBE32(uint32_t key, uint32_t def) const { return getU32(key, def); }
    uint64_t getU64(uint32_t key, uint64_t def) const;
    addr6 getAddr6(uint32_t key) const;
    addr6 getAddr6(uint32_t key, const addr6& def) const;
    string getString(uint32_t key, const string& def) const;
    byte_vector getRaw(uint32_t key, const byte_vector& def) const;
    byte_vector getMessage(uint32_t key, const byte_vector& def) const;
    // The type of the default selects the overload: a byte_vector default returns the nested
    // bytes, a message default returns a message. That message is a separate value, so edits to it
    // reach the parent only through setMessage.
    message getMessage(uint32_t key, const message& def) const;

    // Array copies (empty when absent).
    vector<bool> getBoolArray(uint32_t key) const;
    vector<uint32_t> getU32Array(uint32_t key) const;
    vector<uint32_t> getBE32Array(uint32_t key) const { return getU32Array(key); }
    vector<uint64_t> getU64Array(uint32_t key) const;
    vector<addr6> getAddr6Array(uint32_t key) const;
    vector<string> getStringArray(uint32_t key) const;
    vector<byte_vector> getRawArray(uint32_t key) const;
    vector<byte_vector> getMessageArray(uint32_t key) const;

    // Read-only references (an empty value when absent).
    const vector<bool>& boolArray(uint32_t key) const;
    // The reference does not keep the body alive. Copy the value before changing or destroying the
    // message.
    const vector<uint32_t>& u32Array(uint32_t key) const;
    const vector<uint64_t>& u64Array(uint32_t key) const;
    const vector<addr6>& addr6Array(uint32_t key) const;
    const vector<string>& stringArray(uint32_t key) const;
    const vector<byte_vector>& rawArray(uint32_t key) const;
    const vector<byte_vector>& messageArray(uint32_t key) const;
    const uint64_t& u64Value(uint32_t key) const;
    const addr6& addr6Value(uint32_t key) const;
    // An absent string and a stored empty one look alike here; hasField tells them apart.
    const string& stringValue(uint32_t key) const;
    const byte_vector& rawValue(uint32_t key) const;
    const byte_vector& messageValue(uint32_t key) const;

    uint32_t boolArraySize(uint32_t key) const;
    uint32_t u32ArraySize(uint32_t key) const;
    uint32_t u64ArraySize(uint32_t key) const;
    uint32_t addr6ArraySize(uint32_t key) const;
    uint32_t stringArraySize(uint32_t key) const;
    uint32_t rawArraySize(uint32_t key) const;
    uint32_t messageArraySize(uint32_t key) const;

    // The result is a separate vector, so fields can be removed while looping over it.
    vector<uint32_t> keys() const;
    uint32_t fieldCount() const;

    bool equals(const message& other) const;
    vector<uint32_t> sameFields(const message& other) const;
    bool contains(const message& other) const;

    // Setters.
    void setBool(uint32_t key, bool value);
    void setU32(uint32_t key, uint32_t value);
    void setBE32(uint32_t key, uint32_t value) { setU32(key, value); }
    void setU64(uint32_t key, uint64_t value);
    void setAddr6(uint32_t key, const addr6& value);
    // The value may refer into this same message, as in m.setString(2, m.stringValue(1)), so it
    // must be read before the storage it sits in is released.
    void setString(uint32_t key, const string& value);
    void setRaw(uint32_t key, const byte_vector& value);
    void setMessage(uint32_t key, const byte_vector& value);
    void setMessage(uint32_t key, const message& value);

    void setBoolArray(uint32_t key, const vector<bool>& values);
    void setU32Array(uint32_t key, const vector<uint32_t>& values);
    void setU64Array(uint32_t key, const vector<uint64_t>& values);
    void setAddr6Array(uint32_t key, const vector<addr6>& values);
    void setStringArray(uint32_t key, const vector<string>& values);
    void setRawArray(uint32_t key, const vector<byte_vector>& values);
    // Takes elements as bytes only, so a caller holding message objects flattens each one first.
    void setMessageArray(uint32_t key, const vector<byte_vector>& values);

    // Writable access: valid until the next change of the message's storage.
    bool* mutableBool(uint32_t key);
    // Bool and u32 access returns a pointer, which leaves room for null; the reference forms below
    // have no such answer.
    uint32_t* mutableU32(uint32_t key);
    uint64_t& mutableU64(uint32_t key);
    addr6& mutableAddr6(uint32_t key);
    string& mutableString(uint32_t key);
    byte_vector& mutableRaw(uint32_t key);
    byte_vector& mutableMessage(uint32_t key);
    vector<bool>& mutableBoolArray(uint32_t key);
    vector<uint32_t>& mutableU32Array(uint32_t key);
    vector<uint64_t>& mutableU64Array(uint32_t key);
    vector<addr6>& mutableAddr6Array(uint32_t key);
    vector<string>& mutableStringArray(uint32_t key);
    vector<byte_vector>& mutableRawArray(uint32_t key);
    vector<byte_vector>& mutableMessageArray(uint32_t key);

    void removeBool(uint32_t key);
    void removeU32(uint32_t key);
    void removeField(uint32_t key);
    void removeArray(uint32_t key);
    // Both arguments are uint32_t, so the compiler accepts them in the wrong order: value comes
    // first, then mask.
    void removeMatching(uint32_t value, uint32_t mask);
    // The other message may share this one's body, after a copy or in m.merge(m), so reading and
    // writing must not be assumed to touch separate storage.
    void merge(const message& other);
    void removeUnchanged(const message& other);

    // Typed-id forms.
    bool has(bool_id id) const { return hasBool(id.key()); }
    // A new id type needs its own overload in each of the four groups: has, get, set and remove.
    bool has(u32_id id) const { return hasU32(id.key()); }
    bool has(be32_id id) const { return hasU32(id.key()); }
    bool has(u64_id id) const { return hasField(id.key()); }
    bool has(addr6_id id) const { return hasField(id.key()); }
    bool has(string_id id) const { return hasField(id.key()); }
    bool has(message_id id) const { return hasField(id.key()); }
    bool has(raw_id id) const { return hasField(id.key()); }
    bool has(bool_array_id id) const { return hasArray(id.key()); }
    bool has(u32_array_id id) const { return hasArray(id.key()); }
    bool has(be32_array_id id) const { return hasArray(id.key()); }
    bool has(u64_array_id id) const { return hasArray(id.key()); }
    bool has(addr6_array_id id) const { return hasArray(id.key()); }
    bool has(string_array_id id) const { return hasArray(id.key()); }
    bool has(message_array_id id) const { return hasArray(id.key()); }
    bool has(raw_array_id id) const { return hasArray(id.key()); }

    bool get(bool_id id, bool def) const { return getBool(id.key(), def); }
    uint32_t get(u32_id id, uint32_t def) const { return getU32(id.key(), def); }
    uint32_t get(be32_id id, uint32_t def) const { return getU32(id.key(), def); }
    uint64_t get(u64_id id, uint64_t def) const { return getU64(id.key(), def); }
    addr6 get(addr6_id id) const { return getAddr6(id.key()); }
    addr6 get(addr6_id id, const addr6& def) const { return getAddr6(id.key(), def); }
    string get(string_id id, const string& def) const { return getString(id.key(), def); }
    byte_vector get(raw_id id, const byte_vector& def) const { return getRaw(id.key(), def); }
    byte_vector get(message_id id, const byte_vector& def) const { return getMessage(id.key(), def); }
    message get(message_id id, const message& def) const { return getMessage(id.key(), def); }
    vector<bool> get(bool_array_id id) const { return getBoolArray(id.key()); }
    vector<uint32_t> get(u32_array_id id) const { return getU32Array(id.key()); }
    vector<uint32_t> get(be32_array_id id) const { return getU32Array(id.key()); }
    vector<uint64_t> get(u64_array_id id) const { return getU64Array(id.key()); }
    vector<addr6> get(addr6_array_id id) const { return getAddr6Array(id.key()); }
    vector<string> get(string_array_id id) const { return getStringArray(id.key()); }
    vector<byte_vector> get(raw_array_id id) const { return getRawArray(id.key()); }
    vector<byte_vector> get(message_array_id id) const { return getMessageArray(id.key()); }

    void set(bool_id id, bool v) { setBool(id.key(), v); }
    void set(u32_id id, uint32_t v) { setU32(id.key(), v); }
    // Goes straight to setU32 and not through setBE32, so a conversion added to setBE32 alone
    // would not reach typed-id callers. The be32 get overload bypasses getBE32 in the same way.
    void set(be32_id id, uint32_t v) { setU32(id.key(), v); }
    void set(u64_id id, uint64_t v) { setU64(id.key(), v); }
    void set(addr6_id id, const addr6& v) { setAddr6(id.key(), v); }
    void set(string_id id, const string& v) { setString(id.key(), v); }
    void set(raw_id id, const byte_vector& v) { setRaw(id.key(), v); }
    void set(message_id id, const byte_vector& v) { setMessage(id.key(), v); }
    void set(message_id id, const message& v) { setMessage(id.key(), v); }
    void set(bool_array_id id, const vector<bool>& v) { setBoolArray(id.key(), v); }
    void set(u32_array_id id, const vector<uint32_t>& v) { setU32Array(id.key(), v); }
    void set(be32_array_id id, const vector<uint32_t>& v) { setU32Array(id.key(), v); }
    void set(u64_array_id id, const vector<uint64_t>& v) { setU64Array(id.key(), v); }
    void set(addr6_array_id id, const vector<addr6>& v) { setAddr6Array(id.key(), v); }
    void set(string_array_id id, const vector<string>& v) { setStringArray(id.key(), v); }
    void set(raw_array_id id, const vector<byte_vector>& v) { setRawArray(id.key(), v); }
    void set(message_array_id id, const vector<byte_vector>& v) { setMessageArray(id.key(), v); }

    void remove(bool_id id) { removeBool(id.key()); }
    void remove(u32_id id) { removeU32(id.key()); }
    void remove(be32_id id) { removeU32(id.key()); }
    void remove(u64_id id) { removeField(id.key()); }
    void remove(addr6_id id) { removeField(id.key()); }
    void remove(string_id id) { removeField(id.key()); }
    void remove(message_id id) { removeField(id.key()); }
    void remove(raw_id id) { removeField(id.key()); }
    void remove(bool_array_id id) { removeArray(id.key()); }
    void remove(u32_array_id id) { removeArray(id.key()); }
    void remove(be32_array_id id) { removeArray(id.key()); }
    void remove(u64_array_id id) { removeArray(id.key()); }
    void remove(addr6_array_id id) { removeArray(id.key()); }
    void remove(string_array_id id) { removeArray(id.key()); }
    void remove(message_array_id id) { removeArray(id.key()); }
    void remove(raw_array_id id) { removeArray(id.key()); }

    // The "M2" form.
    uint32_t flattenSize() const;
    // size: capacity in, bytes written out. Answers false, writing nothing
    // beyond the capacity and leaving size 0, when the capacity is too small.
    [[nodiscard]] bool flatten(unsigned char* buffer, uint32_t& size) const;
    void flatten(byte_vector& out) const;
    byte_vector flatten() const;
    [[nodiscard]] bool unflatten(const unsigned char* data, uint32_t length);
    // An empty vector arrives as length 0 with whatever data() gives for it, so the length must be
    // checked before any byte is read.
    [[nodiscard]] bool unflatten(const byte_vector& data) { return unflatten(data.data(), data.size()); }

    void dump(ostream& stream, const char* prefix, uint32_t indent) const;
    void dump(BufferWriter& writer, const char* prefix, uint32_t indent) const;

    // Copy on write.
    void detachIfShared();
    // A write needs an unshared body. If a and b share one with refs 2, b must move to its own
    // copy before changing, leaving a's body with refs 1; otherwise the change would show in both.
    void detach();
    void modify();

    // For tests and diagnostics: the body this message points to.
    const message_body* getBody() const { return body; }
    bool isEmpty() const;

private:
    bool equalsAt(const message& other, uint32_t depth) const;
    // Works with equalsAt as a recursive pair, so depth must grow on the way down or MAX_NESTING
    // would never stop it. Past that limit, two encodings of equal content can compare as
    // different.
    static bool nestedEqual(const byte_vector& a, const byte_vector& b, uint32_t depth);
    void sameFieldsAt(const message& other, uint32_t depth, vector<uint32_t>& out) const;
    // Depth is counted apart from indent, so the nesting limit does not depend on the indent a
    // caller starts with.
    template <class Sink> void dumpAt(Sink& sink, const char* prefix, uint32_t indent, uint32_t depth) const;
    template <class Sink>
    static void dumpNested(Sink& sink, const byte_vector& bytes, const char* prefix, uint32_t indent, uint32_t depth);
    [[nodiscard]] bool unflattenLegacy(const unsigned char* data, uint32_t length);
    bool* boolSlot(uint32_t key);
    // Must spare the shared empty body, and any body that other messages still count in refs.
    void releaseBody();

    // An empty message points to the shared empty body instead of holding null. This pointer is
    // not const, although emptyMessageBody() returns a const one, so the compiler will not stop a
    // write to the shared body.
    message_body* body;
};

// The body every empty message points to; never written, never freed.
const message_body* emptyMessageBody();

// The display name of a field and the display text of a u32 value. Composed
// texts live in static buffers until the next call.
const char* fieldName(uint32_t key);
// Two calls in one print statement can show the same text twice, so copy the first result before
// asking for the second.
const char* valueName(uint32_t key, uint32_t value);

} // namespace nv
