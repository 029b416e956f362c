// The text dump of a message, into a stream or into a fixed buffer, and the
// display names of fields and values.
#include <stdio.h>
#include <string.h>

#include "foundation/ip6_address.h"
#include "foundation/buffer_writer.h"
#include "foundation/message.h"
#include "foundation/message_node.h"
#include "foundation/stream.h"

namespace nv {

namespace {

struct ModulePrefix {
    uint32_t space;
    const char* prefix;
};

// The space is bits 16 to 23 of a key. Space 0 has an empty prefix rather than none, so key
// 0x08000005 prints as plain "5"; a space absent from this table takes the all-numeric form in
// fieldName.
const ModulePrefix modulePrefixes[] = {
    {0x00, ""},        {0x01, "net::"},     {0x02, "moduler::"}, {0x03, "sermgr::"},  {0x04, "notify::"},
    {0x05, "www::"},   {0x06, "system::"},  {0x07, "ping::"},    {0x08, "undo::"},    {0x09, "log::"},
    {0x0a, "mepty::"}, {0x0b, "pppman::"},  {0x0c, "radius::"},  {0x0d, "hotplug::"}, {0x0e, "bridge::"},
    {0x0f, "diskd::"}, {0x10, "gormwww::"}, {0x11, "console::"}, {0x2c, "route::"},   {0xfd, "local::"},
    {0xfe, "std::"},   {0xff, "sys::"},
};

// fieldName and valueName can return pointers into these, so such a result holds only until the
// next call of the same function. Two buffers let one field name and one value name be in use
// together.
char fieldNameBuffer[80];
char valueNameBuffer[80];

const char* modulePrefix(uint32_t space)
{
    for (const ModulePrefix& p : modulePrefixes)
        if (p.space == space)
            return p.prefix;
    return nullptr;
}

} // namespace

const char* fieldName(uint32_t key)
{
    // Drops the type code and the short-form bit, so keys 0x08ff0003 and 0x00ff0003 both give
    // SYS_TYPE. A number in range but without a name, such as 0xff000c, falls through to the
    // prefix form and prints as "sys::12".
    uint32_t n = key & 0xFFFFFF;
    if (n >= 0xff0001 && n <= 0xff0013) {
        const char* name = systemFieldName(n);
        if (name)
            return name;
    } else if (n >= 0xfe0001 && n <= 0xfe001b) {
        const char* name = standardFieldName(n);
        if (name)
            return name;
    }
    const char* prefix = modulePrefix((key >> 16) & 0xFF);
    if (prefix)
        snprintf(fieldNameBuffer, sizeof fieldNameBuffer, "%s%d", prefix, int(key & 0xFFFF));
    else
        snprintf(fieldNameBuffer, sizeof fieldNameBuffer, "%d::%d", int(key & 0xFF0000), int(key & 0xFFFF));
    return fieldNameBuffer;
}

// The key decides which sets of names may apply to the value; a field with none of them goes
// straight to the numeric form.
const char* valueName(uint32_t key, uint32_t value)
{
    uint32_t n = key & 0xFFFFFF;
    bool commands = false;
    bool errors = false;
    if (n == SYS_TYPE) {
        if (value == TYPE_REQUEST)
            return "TYPE_REQUEST";
        if (value == TYPE_REPLY)
            return "TYPE_REPLY";
        commands = errors = true;
    } else if (n == SYS_STATUS) {
        if (value == STATUS_OK)
            return "STATUS_OK";
        if (value == STATUS_ERROR)
            return "STATUS_ERROR";
        commands = errors = true;
    } else if (n == SYS_CMD) {
        commands = errors = true;
    } else if (n == SYS_ERRNO) {
        errors = true;
    }
    // Commands are tried before errors because the codes overlap: under SYS_CMD, 0xfe0002 gives
    // CMD_GETOBJ although it is also ERROR_BRKPATH. A gap among the commands can still match an
    // error, so 0xfe000c gives ERROR_BUSY.
    if (commands && value >= CMD_NOOP && value <= CMD_RESET) {
        const char* name = commandName(value);
        if (name)
            return name;
    }
    // ERROR_OK is 0, outside the range of the other codes, and needs its own test. Under
    // SYS_ERRNO, 0xfe0008 is in range but has no name and falls to the numeric form.
    if (errors && (value == ERROR_OK || (value >= ERROR_UNKNOWN && value <= ERROR_TOOMUCH))) {
        const char* name = errorName(value);
        if (name)
            return name;
    }
    unsigned char b[4];
    memcpy(b, &value, 4);
    snprintf(valueNameBuffer, sizeof valueNameBuffer, "%d 0x%x %u.%u.%u.%u", int(value), value, b[0], b[1], b[2], b[3]);
    return valueNameBuffer;
}

namespace {

string addressText(const addr6& a)
{
    Ip6Address address;
    memcpy(address.bytes, a.bytes, 16);
    return address.toString(false);
}

// The two targets of the dump differ only in how numbers, bytes and line ends
// are written.
struct StreamSink {
    ostream& s;

    void text(const char* t) { s << t; }
    void text(const string& t) { s << textref(t.c_str()); }
    void endLine() { s << endl; }
    void u64(uint64_t v) { s << static_cast<unsigned long long>(v); }
    void number(uint32_t v) { s << v; }
    void length(uint32_t v) { s << dec << v; }
    // Goes from the last byte to the first; testing i before the decrement lets the unsigned
    // counter stop at zero, and n = 0 writes no bytes. The cast prints a byte as a number, not a
    // character, and the stream is left in decimal for what follows.
    void rawBytes(const unsigned char* p, uint32_t n)
    {
        s << hex;
        for (uint32_t i = n; i-- > 0;)
            s << static_cast<unsigned int>(p[i]) << " ";
        s << dec;
    }
    void address(const addr6& a) { s << addressText(a); }
};

struct WriterSink {
    BufferWriter& w;

    void text(const char* t) { w.writeText(t); }
    void text(const string& t) { w.writeText(t.c_str()); }
    void endLine() { w.write("\n", 1); }
    void u64(uint64_t v) { w.writeHex64(v); }
    void number(uint32_t v) { w.writeHex32(v); }
    // Lengths are hex here but decimal in StreamSink, so the same raw field can show different
    // length text in the two dumps.
    void length(uint32_t v) { w.writeHex32(v); }
    void rawBytes(const unsigned char* p, uint32_t n)
    {
        for (uint32_t i = n; i-- > 0;) {
            w.writeHex8(p[i]);
            w.writeText(" ");
        }
    }
    void address(const addr6& a) { w.writeAddress(a.bytes); }
};

// The prefix goes before the indent, so it stays at the left edge at every nesting depth.
template <class Sink> void lineStart(Sink& sink, const char* prefix, uint32_t indent)
{
    sink.text(prefix);
    for (uint32_t i = 0; i < indent; ++i)
        sink.text("    ");
}

// The kind text brings the opening bracket and the caller writes the closing one. The name is
// written at once, before another fieldName call can overwrite it.
template <class Sink> void fieldStart(Sink& sink, const char* prefix, uint32_t indent, const char* kind, uint32_t key)
{
    lineStart(sink, prefix, indent);
    sink.text(kind);
    sink.text(fieldName(key));
}

} // namespace

void message::dump(ostream& stream, const char* prefix, uint32_t indent) const
{
    StreamSink sink = {stream};
    dumpAt(sink, prefix ? prefix : "", indent, 0);
}

void message::dump(BufferWriter& writer, const char* prefix, uint32_t indent) const
{
    WriterSink sink = {writer};
    dumpAt(sink, prefix ? prefix : "", indent, 0);
}

// Nested messages are stored as bytes, so each is built into a temporary message and dumped one
// depth further. Depth is counted apart from indent because a caller may start at any indent.
// Depths 0 to MAX_NESTING - 1 are printed; a deeper message gets one marker line instead of its
// contents.
template <class Sink>
void message::dumpNested(Sink& sink, const byte_vector& bytes, const char* prefix, uint32_t indent, uint32_t depth)
{
    if (depth + 1 >= MAX_NESTING) {
        lineStart(sink, prefix, indent);
        sink.text("--- nv::message nested too deep");
        sink.endLine();
        return;
    }
    message nested(bytes);
    nested.dumpAt(sink, prefix, indent, depth + 1);
}

// Fields come out grouped by where the body stores them: bools, u32s, other scalars, then arrays.
template <class Sink> void message::dumpAt(Sink& sink, const char* prefix, uint32_t indent, uint32_t depth) const
{
    lineStart(sink, prefix, indent);
    sink.text("--- nv::message --------");
    sink.endLine();

    // A single bool can sit in the body itself, with SLOT_EMPTY as the key when there is none.
    // Only then is the table tried, and its pointer may be null.
    if (body->singleBoolKey != SLOT_EMPTY) {
        fieldStart(sink, prefix, indent, " bool [", body->singleBoolKey);
        sink.text("]=");
        sink.text(body->singleBoolValue ? "true" : "false");
        sink.endLine();
    } else if (body->bools) {
        const fieldTable<bool>& t = *body->bools;
        for (uint32_t i = t.next(SLOT_EMPTY); i < t.size; i = t.next(i)) {
            fieldStart(sink, prefix, indent, " bool [", t.entries[i].key);
            sink.text("]=");
            sink.text(t.entries[i].value ? "true" : "false");
            sink.endLine();
        }
    }

    const fieldTable<uint32_t>& u = body->u32s;
    // next adds one to its argument, so SLOT_EMPTY wraps to slot 0. Slots follow the key modulo
    // the size: in an 11-slot table, keys 0x08000001 and 0x08000005 start at slots 8 and 1, so
    // field 5 prints before field 1.
    for (uint32_t i = u.next(SLOT_EMPTY); i < u.size; i = u.next(i)) {
        fieldStart(sink, prefix, indent, " u32 [", u.entries[i].key);
        sink.text("]=");
        sink.text(valueName(u.entries[i].key, u.entries[i].value));
        sink.endLine();
    }

    for (const field_node* n = body->scalars; n; n = n->next) {
        // The type code in the key is what tells nodeValue's type, so each case must name the type
        // stored under its code. A code without a case prints nothing.
        switch (n->key & FIELD_TYPE_MASK) {
        case FIELD_U64:
            fieldStart(sink, prefix, indent, " u64 [", n->key);
            sink.text("]=");
            sink.u64(nodeValue<uint64_t>(n));
            sink.endLine();
            break;
        case FIELD_ADDR6:
            fieldStart(sink, prefix, indent, " addr6 [", n->key);
            sink.text("]=");
            sink.address(nodeValue<addr6>(n));
            sink.endLine();
            break;
        case FIELD_STRING:
            fieldStart(sink, prefix, indent, " string [", n->key);
            sink.text("]=");
            sink.text(nodeValue<string>(n).c_str());
            sink.endLine();
            break;
        case FIELD_MESSAGE:
            fieldStart(sink, prefix, indent, " message [", n->key);
            sink.text("]...");
            sink.endLine();
            dumpNested(sink, nodeValue<byte_vector>(n), prefix, indent + 1, depth);
            break;
        case FIELD_RAW: {
            const byte_vector& v = nodeValue<byte_vector>(n);
            fieldStart(sink, prefix, indent, " raw [", n->key);
            sink.text("]=#");
            sink.length(v.size());
            sink.text(" ");
            // At most the first six bytes are shown, in reverse, after the full length: bytes 01
            // to 08 give "#8 6 5 4 3 2 1 " in a stream.
            sink.rawBytes(v.data(), v.size() < 6 ? v.size() : 6);
            sink.endLine();
            break;
        }
        }
    }

    for (const field_node* n = body->arrays; n; n = n->next) {
        switch (n->key & FIELD_TYPE_MASK) {
        case FIELD_BOOL_ARRAY: {
            const vector<bool>& v = nodeValue<vector<bool>>(n);
            fieldStart(sink, prefix, indent, " bool[] [", n->key);
            sink.text("]=");
            // The separator follows each element, the last included: true and false give "true,
            // false, ", and an empty array leaves nothing after the equals sign.
            for (uint32_t i = 0; i < v.size(); ++i)
                sink.text(v[i] ? "true, " : "false, ");
            sink.endLine();
            break;
        }
        case FIELD_U32_ARRAY: {
            const vector<uint32_t>& v = nodeValue<vector<uint32_t>>(n);
            fieldStart(sink, prefix, indent, " u32[] [", n->key);
            sink.text("]=");
            for (uint32_t i = 0; i < v.size(); ++i) {
                sink.number(v[i]);
                sink.text(", ");
            }
            sink.endLine();
            break;
        }
        case FIELD_U64_ARRAY: {
            const vector<uint64_t>& v = nodeValue<vector<uint64_t>>(n);
            fieldStart(sink, prefix, indent, " u64[] [", n->key);
            sink.text("]=");
            for (uint32_t i = 0; i < v.size(); ++i) {
                sink.u64(v[i]);
                sink.text(", ");
            }
            sink.endLine();
            break;
        }
        case FIELD_ADDR6_ARRAY: {
            const vector<addr6>& v = nodeValue<vector<addr6>>(n);
            fieldStart(sink, prefix, indent, " addr6[] [", n->key);
            sink.text("]=");
            for (uint32_t i = 0; i < v.size(); ++i) {
                sink.address(v[i]);
                sink.text(", ");
            }
            sink.endLine();
            break;
        }
        case FIELD_STRING_ARRAY: {
            const vector<string>& v = nodeValue<vector<string>>(n);
            fieldStart(sink, prefix, indent, " string[] [", n->key);
            sink.text("]=");
            for (uint32_t i = 0; i < v.size(); ++i) {
                sink.text(v[i].c_str());
                sink.text(", ");
            }
            sink.endLine();
            break;
        }
        case FIELD_MESSAGE_ARRAY: {
            const vector<byte_vector>& v = nodeValue<vector<byte_vector>>(n);
            fieldStart(sink, prefix, indent, " message[] [", n->key);
            sink.text("]..");
            sink.endLine();
            // Elements are siblings and get the same depth, so a long array does not use up the
            // nesting limit.
            for (uint32_t i = 0; i < v.size(); ++i)
                dumpNested(sink, v[i], prefix, indent + 1, depth);
            break;
        }
        case FIELD_RAW_ARRAY: {
            const vector<byte_vector>& v = nodeValue<vector<byte_vector>>(n);
            fieldStart(sink, prefix, indent, " raw[] [", n->key);
            sink.text("]=");
            // Only the lengths are printed: items of 3 and 20 bytes give "#3, #20, " in a stream.
            for (uint32_t i = 0; i < v.size(); ++i) {
                sink.text("#");
                sink.length(v[i].size());
                sink.text(", ");
            }
            sink.endLine();
            break;
        }
        }
    }
}

} // namespace nv
