#pragma once
// The older plug-in message record: a handle onto a counted body shared by
// copies and copied before a change. This build knows no 16-byte address
// type: such a key stops a read, and nothing else handles it. The body's layout and the "M2" flat form are
// the contract with the host library, which reads and writes these very
// records. A body that handed out a writable reference is never shared
// again. One static body stands for every empty record and is never freed.
#include <stdint.h>

#include "plugins/wavor2/support/field_table.h"
#include "plugins/wavor2/support/string.h"
#include "plugins/wavor2/support/vector.h"

WAVOR2_BEGIN

class ostream;

namespace nv {

// Key bits: value type in 31-27 (bit 31 marks arrays), the pass-through mark
// 25, the flat form's short flag 24 (never stored), namespace 23-16, number.
enum : uint32_t {
    KEY_TYPE_MASK = 0xF8000000u,
    KEY_ARRAY = 0x80000000u,
    KEY_PASS_THROUGH = 0x02000000u,
    KEY_SHORT_FORM = 0x01000000u,
    KEY_ID_MASK = 0x00FFFFFFu,

    TYPE_BOOL = 0x00000000u,
    TYPE_U32 = 0x08000000u,
    TYPE_U64 = 0x10000000u,
    TYPE_STRING = 0x20000000u,
    TYPE_MESSAGE = 0x28000000u,
    TYPE_RAW = 0x30000000u,
    TYPE_BOOL_ARRAY = 0x80000000u,
    TYPE_U32_ARRAY = 0x88000000u,
    TYPE_U64_ARRAY = 0x90000000u,
    TYPE_STRING_ARRAY = 0xA0000000u,
    TYPE_MESSAGE_ARRAY = 0xA8000000u,
    TYPE_RAW_ARRAY = 0xB0000000u,
};

enum : uint32_t {
    SYS_TO = 0xFF0001,
    SYS_FROM = 0xFF0002,
    SYS_TYPE = 0xFF0003,
    SYS_STATUS = 0xFF0004,
    SYS_REPLYEXP = 0xFF0005,
    SYS_REQID = 0xFF0006,
    SYS_CMD = 0xFF0007,
    SYS_ERRNO = 0xFF0008,
    SYS_ERRSTR = 0xFF0009,
    SYS_USER = 0xFF000A,
    SYS_POLICY = 0xFF000B,
    SYS_CTRL = 0xFF000D,
    SYS_RADDR = 0xFF000E,
    SYS_CTRL_ARG = 0xFF000F,
    STD_ID = 0xFE0001,
    STD_OBJS = 0xFE0002,
    STD_GETALLID = 0xFE0003,
    STD_GETALLNO = 0xFE0004,
    STD_NEXTID = 0xFE0005,
    STD_UNDOID = 0xFE0006,
    STD_DYNAMIC = 0xFE0007,
    STD_INACTIVE = 0xFE0008,
    STD_DESCR = 0xFE0009,
    STD_DISABLED = 0xFE000A,
    STD_FINISHED = 0xFE000B,
};

// Nested records are dumped at most this deep (the program's own limit).
static const uint32_t MAX_NESTING = 100;

// Typed field ids: namespace and number; the kind adds the type bits.
#define PLUGIN_FIELD_ID(name, bits)                                                                                    \
    struct name {                                                                                                      \
        uint32_t id;                                                                                                   \
        explicit name(uint32_t i) : id(i) {}                                                                           \
        uint32_t key() const { return (id & KEY_ID_MASK) | (bits); }                                                   \
    };
PLUGIN_FIELD_ID(bool_id, TYPE_BOOL)
PLUGIN_FIELD_ID(u32_id, TYPE_U32)
PLUGIN_FIELD_ID(be32_id, TYPE_U32)
PLUGIN_FIELD_ID(u64_id, TYPE_U64)
PLUGIN_FIELD_ID(string_id, TYPE_STRING)
PLUGIN_FIELD_ID(raw_id, TYPE_RAW)
PLUGIN_FIELD_ID(u32_array_id, TYPE_U32_ARRAY)
PLUGIN_FIELD_ID(be32_array_id, TYPE_U32_ARRAY)
PLUGIN_FIELD_ID(string_array_id, TYPE_STRING_ARRAY)
#undef PLUGIN_FIELD_ID

// List node: key, next, then the value as held (8 bytes, a text or a vector).
struct fieldNode {
    uint32_t key;
    fieldNode* next;
};

struct messageBody {
    fieldTable* bools;
    fieldTable u32s;
    fieldNode* singles;
    fieldNode* arrays;
    uint32_t inlineBoolKey;
    unsigned char inlineBoolValue;
    byte_vector* passThrough;
    int32_t refs;
    unsigned char handedOut;
};

class message {
public:
    message();
    message(const message& other);
    message(const unsigned char* data, uint32_t length);
    explicit message(const byte_vector& data);
    ~message();

    message& operator=(const message& other);
    message& operator=(const byte_vector& data);

    // A private deep copy of the body (lists come out reversed).
    void detach();

    bool hasBool(uint32_t key) const;
    bool hasU32(uint32_t key) const;
    bool hasField(uint32_t key) const;
    bool hasArray(uint32_t key) const;

    bool getBool(uint32_t key, bool def) const;
    uint32_t getU32(uint32_t key, uint32_t def) const;
    uint64_t getU64(uint32_t key, uint64_t def) const;
    string getString(uint32_t key, const string& def) const;
    // No default: an absent field gives an empty byte vector.
    byte_vector getRaw(uint32_t key) const;
    byte_vector getMessage(uint32_t key) const;

    // References to present values; null when absent.
    const bool* boolRef(uint32_t key) const;
    const uint32_t* u32Ref(uint32_t key) const;
    const uint64_t* u64Ref(uint32_t key) const;
    const string* stringRef(uint32_t key) const;
    const byte_vector* rawRef(uint32_t key) const;
    const byte_vector* messageRef(uint32_t key) const;

    vector<bool> getBoolArray(uint32_t key) const;
    vector<uint32_t> getU32Array(uint32_t key) const;
    vector<uint64_t> getU64Array(uint32_t key) const;
    vector<string> getStringArray(uint32_t key) const;
    vector<byte_vector> getRawArray(uint32_t key) const;
    vector<byte_vector> getMessageArray(uint32_t key) const;

    // Bytes for bool arrays, elements otherwise; 0 when absent.
    uint32_t boolArraySize(uint32_t key) const;
    uint32_t u32ArraySize(uint32_t key) const;
    uint32_t u64ArraySize(uint32_t key) const;
    uint32_t stringArraySize(uint32_t key) const;
    uint32_t rawArraySize(uint32_t key) const;
    uint32_t messageArraySize(uint32_t key) const;

    void setBool(uint32_t key, bool value);
    void setU32(uint32_t key, uint32_t value);
    void setBE32(uint32_t key, uint32_t value) { setU32(key, value); }
    void setU64(uint32_t key, uint64_t value);
    void setString(uint32_t key, const string& value);
    void setRaw(uint32_t key, const byte_vector& value);
    void setMessage(uint32_t key, const byte_vector& flat);
    void setMessage(uint32_t key, const message& value);

    void setBoolArray(uint32_t key, const vector<bool>& values);
    void setU32Array(uint32_t key, const vector<uint32_t>& values);
    void setU64Array(uint32_t key, const vector<uint64_t>& values);
    void setStringArray(uint32_t key, const vector<string>& values);
    void setRawArray(uint32_t key, const vector<byte_vector>& values);
    void setMessageArray(uint32_t key, const vector<byte_vector>& values);

    // Writable references: the field is made (zero or empty) when absent,
    // and the body is never shared again.
    bool& mutableBool(uint32_t key);
    uint32_t& mutableU32(uint32_t key);
    uint64_t& mutableU64(uint32_t key);
    string& mutableString(uint32_t key);
    byte_vector& mutableRaw(uint32_t key);
    byte_vector& mutableMessage(uint32_t key);
    vector<bool>& mutableBoolArray(uint32_t key);
    vector<uint32_t>& mutableU32Array(uint32_t key);
    vector<uint64_t>& mutableU64Array(uint32_t key);
    vector<string>& mutableStringArray(uint32_t key);
    vector<byte_vector>& mutableRawArray(uint32_t key);
    vector<byte_vector>& mutableMessageArray(uint32_t key);

    void removeBool(uint32_t key);
    void removeU32(uint32_t key);
    void removeField(uint32_t key);
    void removeArray(uint32_t key);
    // Removes every field whose key & mask equals value & mask.
    void removeMasked(uint32_t value, uint32_t mask);
    void merge(const message& other);
    bool equals(const message& other) const;
    bool contains(const message& other) const;

    // An upper bound of the flat form's length.
    uint32_t flattenSize() const;
    // Writes at most capacity bytes. Too small a buffer writes the warning
    // line and gives false with length 0. A value over 65535 bytes or an
    // array over 65535 elements is left out with a warning line.
    bool flatten(unsigned char* buffer, uint32_t capacity, uint32_t& length) const;
    void flatten(byte_vector& out) const;
    // Reads the flat form (either generation's) into this record. Nothing
    // reports a stop: the read ends at the first key of an unknown type, or
    // at the first field, count or length that claims more than the bytes
    // left, and the fields read before it stay.
    void unflatten(const unsigned char* data, uint32_t length);

    // One line per field, each beginning with the prefix; nested records
    // and message array elements with the prefix and four more blanks.
    void dump(ostream& stream, const char* prefix) const;

    const messageBody* body() const { return b; }
    uint32_t fieldCount() const;

    // For a writer that sets many single values after one walk of the list
    // (the host's packers): the body is made private and its list head
    // given; prependSingle puts a node for a key the list lacks at the head
    // and gives its value. Nodes found in the list may be written in place
    // until the record changes through another call.
    fieldNode* privateSingles();
    template <class T> T& prependSingle(uint32_t key);

private:
    void makePrivate();
    unsigned char* boolSlot(uint32_t key);
    void release();
    bool readFlat(const unsigned char* data, uint32_t length);
    bool readOlderForm(const unsigned char* data, uint32_t length);
    bool containsFields(const message& other) const;
    template <class T> T& single(uint32_t key, bool handOut);
    template <class T> T& array(uint32_t key, bool handOut);

    messageBody* b;
};

// The body every empty record points at.
messageBody* sharedEmptyBody();

} // namespace nv

WAVOR2_END
