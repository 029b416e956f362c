// The record dump: one line per field, nested records indented below their
// field. A nested record that does not read is dumped with the fields read
// before the failure; nesting deeper than MAX_NESTING stops with one line.
#include <type_traits>

#include "plugins/common/field_names.h"
#include "plugins/common/message.h"
#include "plugins/common/message_node.h"
#include "plugins/common/ostream.h"

PLUGIN_BEGIN

namespace nv {

namespace {

ostream& lineStart(ostream& s, const char* prefix, uint32_t depth)
{
    s << prefix;
    for (uint32_t i = 0; i < depth; ++i)
        s << "    ";
    return s;
}

ostream& fieldStart(ostream& s, const char* prefix, uint32_t depth, const char* kind, uint32_t key)
{
    // The kind text brings the opening bracket; the closing one is added here, so each kind passed
    // in must end in "[".
    return lineStart(s, prefix, depth) << kind << fieldName(key) << "]";
}

void putAddr6(ostream& s, const addr6& a)
{
    static const char* const HEX = "0123456789abcdef";
    // Sixteen groups of two digits and a colon fill 48 bytes; the last colon, at index 47, is then
    // replaced by the terminator.
    char text[48];
    for (int i = 0; i < 16; ++i) {
        text[3 * i] = HEX[a.bytes[i] >> 4];
        text[3 * i + 1] = HEX[a.bytes[i] & 15];
        text[3 * i + 2] = ':';
    }
    text[47] = 0;
    s << text;
}

void putElement(ostream& s, bool v, uint32_t) { s << (v ? "true" : "false"); }
void putElement(ostream& s, uint32_t v, uint32_t) { s << v; }
void putElement(ostream& s, uint64_t v, uint32_t) { s << static_cast<unsigned long long>(v); }
void putElement(ostream& s, const addr6& v, uint32_t) { putAddr6(s, v); }
void putElement(ostream& s, const string& v, uint32_t) { s << v; }
// Raw bytes are not printed, only their count: five bytes give "#5".
void putElement(ostream& s, const byte_vector& v, uint32_t) { s << "#" << v.size(); }

const char* arrayKind(uint32_t key)
{
    // The default stands for raw arrays. Message arrays do not reach this function, because
    // dumpBody handles them before calling it.
    switch (key & KEY_TYPE_MASK) {
    case TYPE_BOOL_ARRAY: return " bool[] [";
    case TYPE_U32_ARRAY: return " u32[] [";
    case TYPE_U64_ARRAY: return " u64[] [";
    case TYPE_ADDR6_ARRAY: return " addr6[] [";
    case TYPE_STRING_ARRAY: return " string[] [";
    default: return " raw[] [";
    }
}

void dumpNested(ostream& s, const byte_vector& flat, const char* prefix, uint32_t depth, uint32_t nesting);

void dumpBody(ostream& s, const messageBody* b, const char* prefix, uint32_t depth, uint32_t nesting)
{
    lineStart(s, prefix, depth) << "--- nv::message --------" << endl;
    // One bool can live in the body itself, outside the table; EMPTY_KEY marks that slot as
    // unused. The table below may be absent altogether.
    if (b->inlineBoolKey != EMPTY_KEY)
        fieldStart(s, prefix, depth, " bool [", b->inlineBoolKey)
            << "=" << (b->inlineBoolValue ? "true" : "false") << endl;
    if (b->bools)
        for (uint32_t i = 0; i < b->bools->size; ++i) {
            // The loop walks all slots of the table, not just used ones, so empty and deleted keys
            // have to be skipped. Only the low byte of the value decides: 0x100 would print as
            // false.
            const fieldEntry& e = b->bools->entries[i];
            if (e.key != EMPTY_KEY && e.key != DELETED_KEY)
                fieldStart(s, prefix, depth, " bool [", e.key) << "=" << ((e.value & 0xFF) ? "true" : "false") << endl;
        }
    for (uint32_t i = 0; i < b->u32s.size; ++i) {
        const fieldEntry& e = b->u32s.entries[i];
        if (e.key == EMPTY_KEY || e.key == DELETED_KEY)
            continue;
        fieldStart(s, prefix, depth, " u32 [", e.key) << "=";
        // The field name was already written by the statement before, so it no longer matters if
        // valueName reuses a static text buffer. The decimal base set here stays on the stream
        // after the dump.
        dec(s) << valueName(e.key, e.value) << endl;
    }
    for (const fieldNode* n = b->singles; n; n = n->next) {
        switch (n->key & KEY_TYPE_MASK) {
        case TYPE_U64:
            fieldStart(s, prefix, depth, " u64 [", n->key)
                << "=" << static_cast<unsigned long long>(nodeValue<uint64_t>(n)) << endl;
            break;
        case TYPE_ADDR6:
            fieldStart(s, prefix, depth, " addr6 [", n->key) << "=";
            putAddr6(s, nodeValue<addr6>(n));
            s << endl;
            break;
        case TYPE_STRING:
            fieldStart(s, prefix, depth, " string [", n->key) << "=" << nodeValue<string>(n) << endl;
            break;
        case TYPE_RAW:
            fieldStart(s, prefix, depth, " raw [", n->key) << "=#" << nodeValue<byte_vector>(n).size() << endl;
            break;
        default:
            fieldStart(s, prefix, depth, " message [", n->key) << "..." << endl;
            // The indentation grows by one here, while the nesting count is passed unchanged
            // because dumpNested does the counting itself.
            dumpNested(s, nodeValue<byte_vector>(n), prefix, depth + 1, nesting);
            break;
        }
    }
    for (const fieldNode* n = b->arrays; n; n = n->next) {
        uint32_t type = n->key & KEY_TYPE_MASK;
        if (type == TYPE_MESSAGE_ARRAY) {
            const vector<byte_vector>& v = nodeValue<vector<byte_vector>>(n);
            fieldStart(s, prefix, depth, " message[] [", n->key) << ".." << endl;
            // Each element is a flat record of its own, decoded and counted separately, so
            // siblings do not add to each other's nesting.
            for (uint32_t i = 0; i < v.size(); ++i)
                dumpNested(s, v[i], prefix, depth + 1, nesting);
            s << endl;
            continue;
        }
        fieldStart(s, prefix, depth, arrayKind(n->key), n->key) << "=";
        // Only the id bits are compared, since the key also carries its type. The type check keeps
        // fields of other types with the same id from being treated as routes.
        bool route = type == TYPE_U32_ARRAY && ((n->key & KEY_ID_MASK) == SYS_TO || (n->key & KEY_ID_MASK) == SYS_FROM);
        // The lambda is instantiated once per array type, with the tag supplying the vector type
        // to read the node as. The handler lookup needs "if constexpr" because an element such as
        // a string would not compile as its argument.
        withArrayType(n->key, [&](auto tag) {
            typedef typename decltype(tag)::type V;
            const V& v = nodeValue<V>(n);
            for (uint32_t i = 0; i < v.size(); ++i) {
                putElement(s, v[i], n->key);
                if constexpr (std::is_same<V, vector<uint32_t>>::value) {
                    // Only the first element names a handler. Numbers past the table give null and
                    // print bare; an unnamed handler gives an empty text and prints "()".
                    const char* name = route && i == 0 ? handlerName(v[0]) : nullptr;
                    if (name)
                        s << "(" << name << ")";
                }
                s << ", ";
            }
        });
        s << endl;
    }
    lineStart(s, prefix, depth) << "------------------------" << endl;
}

void dumpNested(ostream& s, const byte_vector& flat, const char* prefix, uint32_t depth, uint32_t nesting)
{
    // Bounds the recursion, whose depth is set by the data. The outermost record has nesting 0, so
    // MAX_NESTING bodies can be open at once: a limit of 3 would print levels 0, 1 and 2 and
    // replace the next with this line.
    if (nesting + 1 >= MAX_NESTING) {
        lineStart(s, prefix, depth) << "--- nv::message nested too deep" << endl;
        return;
    }
    // Holds the decoded copy of this level only; it is destroyed once its body is printed, while
    // the flat bytes stay owned by the enclosing record.
    message nested;
    (void)nested.unflatten(flat.data(), flat.size());
    dumpBody(s, nested.body(), prefix, depth, nesting + 1);
}

} // namespace

void message::dump(ostream& stream, const char* prefix, uint32_t depth) const
{
    // A null prefix counts as empty. Depth is only the starting indentation; nesting starts at 0
    // whatever depth the caller passes.
    dumpBody(stream, b, prefix ? prefix : "", depth, 0);
}

} // namespace nv

PLUGIN_END
