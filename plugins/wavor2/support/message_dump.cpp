// The record dump: one line per field, each starting with the prefix text;
// a nested record's lines carry the prefix plus four blanks. A nested record that does not read is dumped with the
// fields read before the failure; nesting deeper than MAX_NESTING stops with one line.
#include <type_traits>

#include "plugins/wavor2/support/field_names.h"
#include "plugins/wavor2/support/message.h"
#include "plugins/wavor2/support/message_node.h"
#include "plugins/wavor2/support/ostream.h"

// Renders a record as text by walking its body directly: the inline bool, the bool and u32 tables,
// then the lists of single values and of arrays. Nested records are held as flat bytes, so
// dumpBody and dumpNested call each other, the latter decoding one level into a temporary record
// before its body is walked. The nesting count passed between them is what ends that recursion.
// The record being dumped is only read, and its lines follow storage order, not key order.
WAVOR2_BEGIN

namespace nv {

namespace {

ostream& lineStart(ostream& s, const string& prefix) { return s << prefix; }

ostream& fieldStart(ostream& s, const string& prefix, const char* kind, uint32_t key)
{
    return lineStart(s, prefix) << kind << fieldName(key) << "]";
}

void putElement(ostream& s, bool v, uint32_t) { s << (v ? "true" : "false"); }
void putElement(ostream& s, uint32_t v, uint32_t) { s << v; }
void putElement(ostream& s, uint64_t v, uint32_t) { s << static_cast<unsigned long long>(v); }
void putElement(ostream& s, const string& v, uint32_t) { s << v; }
// Raw bytes are shown by length only, so a 12-byte element prints as #12.
void putElement(ostream& s, const byte_vector& v, uint32_t) { s << "#" << v.size(); }

const char* arrayKind(uint32_t key)
{
    switch (key & KEY_TYPE_MASK) {
    case TYPE_BOOL_ARRAY: return " bool[] [";
    case TYPE_U32_ARRAY: return " u32[] [";
    case TYPE_U64_ARRAY: return " u64[] [";
    case TYPE_STRING_ARRAY: return " string[] [";
    default: return " raw[] [";
    }
}

void dumpNested(ostream& s, const byte_vector& flat, const string& prefix, uint32_t nesting);

void dumpBody(ostream& s, const messageBody* b, const string& prefix, uint32_t nesting)
{
    string inner(prefix);
    inner += "    ";
    lineStart(s, prefix) << "--- nv::message --------" << endl;
    if (b->inlineBoolKey != EMPTY_KEY)
        fieldStart(s, prefix, " bool [", b->inlineBoolKey) << "=" << (b->inlineBoolValue ? "true" : "false") << endl;
    if (b->bools)
        for (uint32_t i = 0; i < b->bools->size; ++i) {
            const fieldEntry& e = b->bools->entries[i];
            // A slot whose key is EMPTY_KEY or DELETED_KEY holds no field; the bool itself is the
            // low byte of the slot's value.
            if (e.key != EMPTY_KEY && e.key != DELETED_KEY)
                fieldStart(s, prefix, " bool [", e.key) << "=" << ((e.value & 0xFF) ? "true" : "false") << endl;
        }
    for (uint32_t i = 0; i < b->u32s.size; ++i) {
        const fieldEntry& e = b->u32s.entries[i];
        if (e.key == EMPTY_KEY || e.key == DELETED_KEY)
            continue;
        fieldStart(s, prefix, " u32 [", e.key) << "=";
        dec(s) << valueName(e.key, e.value) << endl;
    }
    for (const fieldNode* n = b->singles; n; n = n->next) {
        switch (n->key & KEY_TYPE_MASK) {
        case TYPE_U64:
            fieldStart(s, prefix, " u64 [", n->key)
                << "=" << static_cast<unsigned long long>(nodeValue<uint64_t>(n)) << endl;
            break;
        case TYPE_STRING: fieldStart(s, prefix, " string [", n->key) << "=" << nodeValue<string>(n) << endl; break;
        case TYPE_RAW:
            fieldStart(s, prefix, " raw [", n->key) << "=#" << nodeValue<byte_vector>(n).size() << endl;
            break;
        default:
            fieldStart(s, prefix, " message [", n->key) << "..." << endl;
            dumpNested(s, nodeValue<byte_vector>(n), inner, nesting);
            break;
        }
    }
    for (const fieldNode* n = b->arrays; n; n = n->next) {
        uint32_t type = n->key & KEY_TYPE_MASK;
        if (type == TYPE_MESSAGE_ARRAY) {
            const vector<byte_vector>& v = nodeValue<vector<byte_vector>>(n);
            fieldStart(s, prefix, " message[] [", n->key) << ".." << endl;
            for (uint32_t i = 0; i < v.size(); ++i)
                dumpNested(s, v[i], inner, nesting);
            s << endl;
            continue;
        }
        fieldStart(s, prefix, arrayKind(n->key), n->key) << "=";
        // The namespace stays in the compared id: 0x88FF0001 & KEY_ID_MASK is 0xFF0001, which is
        // SYS_TO. Only the first element of such an array is looked up as a handler, and a null
        // name adds nothing.
        bool route = type == TYPE_U32_ARRAY && ((n->key & KEY_ID_MASK) == SYS_TO || (n->key & KEY_ID_MASK) == SYS_FROM);
        withArrayType(n->key, [&](auto tag) {
            typedef typename decltype(tag)::type V;
            const V& v = nodeValue<V>(n);
            for (uint32_t i = 0; i < v.size(); ++i) {
                putElement(s, v[i], n->key);
                // The lambda is compiled for each vector type, so a run-time test of route alone
                // would still instantiate the handlerName call for strings and byte vectors; if
                // constexpr drops it for those.
                if constexpr (std::is_same<V, vector<uint32_t>>::value) {
                    const char* name = route && i == 0 ? handlerName(v[0]) : nullptr;
                    if (name)
                        s << "(" << name << ")";
                }
                s << ", ";
            }
        });
        s << endl;
    }
    lineStart(s, prefix) << "------------------------" << endl;
}

void dumpNested(ostream& s, const byte_vector& flat, const string& prefix, uint32_t nesting)
{
    // The outermost record has nesting 0, so a body at 98 may still open one at 99, while a body
    // at 99 gets this line instead: 100 levels in all. The test comes before the decoding, so
    // deeper bytes are not even read.
    if (nesting + 1 >= MAX_NESTING) {
        lineStart(s, prefix) << "--- nv::message nested too deep" << endl;
        return;
    }
    message nested;
    nested.unflatten(flat.data(), flat.size());
    // body() is asked for after unflatten, which makes the body private first and so may replace
    // the pointer.
    dumpBody(s, nested.body(), prefix, nesting + 1);
}

} // namespace

void message::dump(ostream& stream, const char* prefix) const { dumpBody(stream, b, string(prefix ? prefix : ""), 0); }

} // namespace nv

WAVOR2_END
