// The "M2" byte form of a message and the reader of the older legacy form.
#include <string.h>

#include "foundation/assertion.h"
#include "foundation/message.h"
#include "foundation/message_node.h"
#include "foundation/stream.h"

namespace nv {

namespace {

// Written low byte first, so the buffer starts with 4D 32, the characters M and 2.
const uint16_t M2_MAGIC = 0x324D;
const uint32_t ROUTE_TO = FIELD_U32_ARRAY | SYS_TO;
const uint32_t ROUTE_FROM = FIELD_U32_ARRAY | SYS_FROM;
// The largest count or length that the 2-byte prefixes can carry.
const uint32_t MAX_WIRE_LENGTH = 0xFFFF;

// Bounded writer: every put checks the room first, so nothing lands past the
// capacity; a put that does not fit marks the writer as overflowed. Numbers
// are put as one little-endian block each: byte stores through the output
// could alias the writer's own fields and would reload them per byte.
struct WireWriter {
    unsigned char* out;
    uint32_t capacity;
    uint32_t position;
    bool overflow;

    bool room(uint32_t n)
    {
        // The subtraction cannot wrap, because position never passes capacity. Once overflow is
        // set, even a put that would fit is refused, so nothing is written after a gap.
        if (overflow || n > capacity - position) {
            overflow = true;
            return false;
        }
        return true;
    }
    void bytes(const void* p, uint32_t n)
    {
        // The test for n keeps memcpy from being called with the pointer of an empty value, which
        // may be null.
        if (n && room(n)) {
            memcpy(out + position, p, n);
            position += n;
        }
    }
    void u8(uint32_t v)
    {
        if (room(1))
            out[position++] = static_cast<unsigned char>(v);
    }
    // Keeps only the low 16 bits; callers must have checked the range, which fitsWire does for
    // counts and lengths.
    void u16(uint32_t v)
    {
        if (room(2)) {
            unsigned char b[2] = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8)};
            memcpy(out + position, b, 2);
            position += 2;
        }
    }
    void u32(uint32_t v)
    {
        if (room(4)) {
            unsigned char b[4] = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8),
                                  static_cast<unsigned char>(v >> 16), static_cast<unsigned char>(v >> 24)};
            memcpy(out + position, b, 4);
            position += 4;
        }
    }
    // The low half goes first, as uncheckedU64 reads it. If only the low half fits, overflow is
    // set and flatten gives up the whole output.
    void u64(uint64_t v)
    {
        u32(static_cast<uint32_t>(v));
        u32(static_cast<uint32_t>(v >> 32));
    }
    void key(uint32_t k, bool shortForm)
    {
        // Clears the flag before setting it, so that a flag already in k cannot reach the wire and
        // misstate the form of the payload.
        k &= ~uint32_t(FIELD_SHORT_FORM);
        u32(shortForm ? (k | FIELD_SHORT_FORM) : k);
    }
    // Text, raw and message values: a 1-byte length up to 255, else 2 bytes.
    void blob(uint32_t k, const void* p, uint32_t n)
    {
        // With 255 bytes the field takes 4 + 1 + 255 = 260 bytes; with 256 it takes 4 + 2 + 256 =
        // 262. The short form flag in the key tells the reader which prefix follows.
        if (n <= 0xFF) {
            key(k, true);
            u8(n);
        } else {
            key(k, false);
            u16(n);
        }
        bytes(p, n);
    }
};

// The bytes after the key and the count. Elements of variable length carry a 2-byte prefix each,
// so the strings "ab" and "" need (2 + 2) + (2 + 0) = 6 bytes.
uint32_t arrayPayloadSize(const field_node* n)
{
    switch (n->key & FIELD_TYPE_MASK) {
    case FIELD_BOOL_ARRAY: return nodeValue<vector<bool>>(n).size();
    case FIELD_U32_ARRAY: return nodeValue<vector<uint32_t>>(n).size() * 4;
    case FIELD_U64_ARRAY: return nodeValue<vector<uint64_t>>(n).size() * 8;
    case FIELD_ADDR6_ARRAY: return nodeValue<vector<addr6>>(n).size() * 16;
    case FIELD_STRING_ARRAY: {
        uint32_t total = 0;
        const vector<string>& v = nodeValue<vector<string>>(n);
        for (uint32_t i = 0; i < v.size(); ++i)
            total += 2 + v[i].length();
        return total;
    }
    // Raw and message arrays share this branch, since both hold a vector of byte_vector. A new
    // array type with other elements needs its own case here, in arrayCount and in writeArray.
    default: {
        uint32_t total = 0;
        const vector<byte_vector>& v = nodeValue<vector<byte_vector>>(n);
        for (uint32_t i = 0; i < v.size(); ++i)
            total += 2 + v[i].size();
        return total;
    }
    }
}

// Counts elements, not bytes: three addresses give 3 here and 48 in arrayPayloadSize.
uint32_t arrayCount(const field_node* n)
{
    switch (n->key & FIELD_TYPE_MASK) {
    case FIELD_BOOL_ARRAY: return nodeValue<vector<bool>>(n).size();
    case FIELD_U32_ARRAY: return nodeValue<vector<uint32_t>>(n).size();
    case FIELD_U64_ARRAY: return nodeValue<vector<uint64_t>>(n).size();
    case FIELD_ADDR6_ARRAY: return nodeValue<vector<addr6>>(n).size();
    case FIELD_STRING_ARRAY: return nodeValue<vector<string>>(n).size();
    default: return nodeValue<vector<byte_vector>>(n).size();
    }
}

uint32_t scalarLength(const field_node* n)
{
    switch (n->key & FIELD_TYPE_MASK) {
    case FIELD_STRING: return nodeValue<string>(n).length();
    case FIELD_MESSAGE:
    case FIELD_RAW: return nodeValue<byte_vector>(n).size();
    // Values of fixed size carry no length on the wire, so they add nothing here; flattenSize
    // counts their bytes in its own cases.
    default: return 0;
    }
}

// Lengths and counts travel in 2 bytes; a field that cannot is left out with a
// warning rather than written with a wrapped length that would corrupt
// everything after it.
bool fitsWire(const field_node* n, bool isArray)
{
    bool fits = true;
    if (isArray) {
        // Only the count and the length of each element are limited, not their sum: an array of 10
        // strings of 60000 bytes passes.
        if (arrayCount(n) > MAX_WIRE_LENGTH)
            fits = false;
        uint32_t code = n->key & FIELD_TYPE_MASK;
        // Only these element types have a length of their own on the wire; for the others the
        // count says everything.
        if (fits && code == FIELD_STRING_ARRAY) {
            const vector<string>& v = nodeValue<vector<string>>(n);
            for (uint32_t i = 0; fits && i < v.size(); ++i)
                fits = v[i].length() <= MAX_WIRE_LENGTH;
        } else if (fits && (code == FIELD_RAW_ARRAY || code == FIELD_MESSAGE_ARRAY)) {
            const vector<byte_vector>& v = nodeValue<vector<byte_vector>>(n);
            for (uint32_t i = 0; fits && i < v.size(); ++i)
                fits = v[i].size() <= MAX_WIRE_LENGTH;
        }
    } else {
        fits = scalarLength(n) <= MAX_WIRE_LENGTH;
    }
    // The stream is set back to decimal after the key, or later numbers written to it would come
    // out in hex.
    if (!fits)
        errorStream << "WARNING: field too large for flatten " << hex << n->key << dec << endl;
    return fits;
}

void writeArray(WireWriter& w, const field_node* n)
{
    // Must come before the key is written: a field is left out whole or not at all, since a key
    // without its payload would put the reader out of step.
    if (!fitsWire(n, true))
        return;
    // Arrays never use the short form; unflatten reads their count as 2 bytes without looking at
    // the flag.
    w.key(n->key, false);
    w.u16(arrayCount(n));
    switch (n->key & FIELD_TYPE_MASK) {
    case FIELD_BOOL_ARRAY: {
        const vector<bool>& v = nodeValue<vector<bool>>(n);
        for (uint32_t i = 0; i < v.size(); ++i)
            w.u8(v[i] ? 1 : 0);
        break;
    }
    case FIELD_U32_ARRAY: {
        const vector<uint32_t>& v = nodeValue<vector<uint32_t>>(n);
        for (uint32_t i = 0; i < v.size(); ++i)
            w.u32(v[i]);
        break;
    }
    case FIELD_U64_ARRAY: {
        const vector<uint64_t>& v = nodeValue<vector<uint64_t>>(n);
        for (uint32_t i = 0; i < v.size(); ++i)
            w.u64(v[i]);
        break;
    }
    case FIELD_ADDR6_ARRAY: {
        const vector<addr6>& v = nodeValue<vector<addr6>>(n);
        // The 16 bytes go out in the order they are stored, with no swapping.
        for (uint32_t i = 0; i < v.size(); ++i)
            w.bytes(v[i].bytes, 16);
        break;
    }
    case FIELD_STRING_ARRAY: {
        const vector<string>& v = nodeValue<vector<string>>(n);
        for (uint32_t i = 0; i < v.size(); ++i) {
            // The prefix cannot be cut short here, because fitsWire has checked each element's
            // length.
            w.u16(v[i].length());
            w.bytes(v[i].data(), v[i].length());
        }
        break;
    }
    default: {
        const vector<byte_vector>& v = nodeValue<vector<byte_vector>>(n);
        for (uint32_t i = 0; i < v.size(); ++i) {
            w.u16(v[i].size());
            w.bytes(v[i].data(), v[i].size());
        }
        break;
    }
    }
}

void writeScalar(WireWriter& w, const field_node* n)
{
    // Numbers and addresses have a fixed size and clear the flag. Text, raw and message values go
    // through blob, which picks the form from the length, after fitsWire has ruled out lengths
    // above 65535.
    switch (n->key & FIELD_TYPE_MASK) {
    case FIELD_U64:
        w.key(n->key, false);
        w.u64(nodeValue<uint64_t>(n));
        break;
    case FIELD_ADDR6:
        w.key(n->key, false);
        w.bytes(nodeValue<addr6>(n).bytes, 16);
        break;
    case FIELD_STRING: {
        if (!fitsWire(n, false))
            return;
        const string& s = nodeValue<string>(n);
        w.blob(n->key, s.data(), s.length());
        break;
    }
    default: {
        if (!fitsWire(n, false))
            return;
        const byte_vector& v = nodeValue<byte_vector>(n);
        w.blob(n->key, v.data(), v.size());
        break;
    }
    }
}

} // namespace

// Gives an upper bound, not the exact size: it counts the long form throughout and includes fields
// that writeArray or writeScalar will leave out. A change to the wire form must keep this at or
// above what flatten writes, or the assertion in the vector form of flatten fails.
uint32_t message::flattenSize() const
{
    // The two bytes of the magic, which are there even for a message without fields.
    uint32_t size = 2;
    // A bool costs only its key, as the value travels in the flag. A single bool is kept in the
    // body itself, and the table is looked at only when there is none, here and in flatten alike.
    if (body->singleBoolKey != SLOT_EMPTY)
        size += 4;
    else if (body->bools)
        size += 4 * body->bools->count;
    // Four bytes of key and four of value, though a value up to 255 will take five in all.
    size += 8 * body->u32s.count;
    for (const field_node* n = body->scalars; n; n = n->next) {
        switch (n->key & FIELD_TYPE_MASK) {
        case FIELD_U64: size += 12; break;
        case FIELD_ADDR6: size += 20; break;
        // Four bytes of key and the longer, 2-byte length prefix.
        default: size += 6 + scalarLength(n); break;
        }
    }
    for (const field_node* n = body->arrays; n; n = n->next)
        size += 6 + arrayPayloadSize(n);
    return size;
}

// size is the capacity on entry and the number of bytes written on return. On failure it is 0, and
// the buffer may already hold part of the message.
bool message::flatten(unsigned char* buffer, uint32_t& size) const
{
    WireWriter w = {buffer, size, 0, false};
    w.u16(M2_MAGIC);

    // Finds the two routing arrays first, so that they can be written right after the magic, to
    // before from, wherever they stand in the list. The reader does not depend on this order.
    const field_node* to = nullptr;
    const field_node* from = nullptr;
    for (const field_node* n = body->arrays; n; n = n->next) {
        if (n->key == ROUTE_TO)
            to = n;
        else if (n->key == ROUTE_FROM)
            from = n;
    }
    if (to)
        writeArray(w, to);
    if (from)
        writeArray(w, from);
    // Compares nodes rather than keys, so exactly the two nodes already written are skipped.
    for (const field_node* n = body->arrays; n; n = n->next)
        if (n != to && n != from)
            writeArray(w, n);

    if (body->singleBoolKey != SLOT_EMPTY) {
        // The value is passed as the short form flag, which for a bool is the value itself; no
        // payload follows.
        w.key(body->singleBoolKey, body->singleBoolValue);
    } else if (body->bools) {
        const fieldTable<bool>& t = *body->bools;
        // SLOT_EMPTY as the argument starts the walk at the first used entry; an index at or past
        // the size ends it.
        for (uint32_t i = t.next(SLOT_EMPTY); i < t.size; i = t.next(i))
            w.key(t.entries[i].key, t.entries[i].value);
    }

    const fieldTable<uint32_t>& u = body->u32s;
    for (uint32_t i = u.next(SLOT_EMPTY); i < u.size; i = u.next(i)) {
        uint32_t v = u.entries[i].value;
        // A value of 255 takes 5 bytes with its key, 256 takes 8. The flag tells the reader
        // whether 1 or 4 bytes follow.
        if (v <= 0xFF) {
            w.key(u.entries[i].key, true);
            w.u8(v);
        } else {
            w.key(u.entries[i].key, false);
            w.u32(v);
        }
    }

    for (const field_node* n = body->scalars; n; n = n->next)
        writeScalar(w, n);

    // Checked once at the end, as the puts after the first one that did not fit have written
    // nothing.
    if (w.overflow) {
        errorStream << "WARNING: too small buffer for flatten" << endl;
        size = 0;
        return false;
    }
    size = w.position;
    return true;
}

// One allocation of the bound and one pass that fills it: the bytes are
// written once, never zeroed first.
void message::flatten(byte_vector& out) const
{
    // extend must start from an empty vector, or the message would land behind older bytes and the
    // resize below would cut at the wrong place.
    out.clear();
    uint32_t size = flattenSize();
    unsigned char* p = out.extend(size);
    // The bound was computed for this message: not fitting is our own fault.
    bool fitted = flatten(p, size);
    ZV_ASSERT("foundation", fitted);
    // size now holds the bytes written. For a message with a single U32 field of value 7 the bound
    // is 2 + 8 = 10 and the result 2 + 5 = 7, so three bytes are cut off.
    out.resize(size);
}

byte_vector message::flatten() const
{
    byte_vector out;
    flatten(out);
    return out;
}

namespace {

// Bounded reader over [data, data + length): the checked reads (u8, u16,
// u32 into a value, blob) test that their bytes lie inside first and answer
// false otherwise, so no length or count from the bytes is trusted. The
// unchecked reads are for the hot loops: each caller proves the room first
// with has() or hasElements(), and their names say so.
struct WireReader {
    const unsigned char* data;
    uint32_t length;
    uint32_t position;

    // Cannot wrap as long as position stays at or below length; each read must keep that true.
    uint32_t left() const { return length - position; }
    // Compares with what is left instead of adding n to position, as that sum could wrap for a
    // large n and pass the test.
    [[nodiscard]] bool has(uint32_t n) const { return n <= left(); }
    // Room for count elements of size each, without overflow of the product.
    [[nodiscard]] bool hasElements(uint32_t count, uint32_t size) const { return count <= left() / size; }
    // On failure neither v nor the position changes.
    [[nodiscard]] bool u8(uint32_t& v)
    {
        if (!has(1))
            return false;
        v = data[position++];
        return true;
    }
    [[nodiscard]] bool u16(uint32_t& v)
    {
        if (!has(2))
            return false;
        v = data[position] | (uint32_t(data[position + 1]) << 8);
        position += 2;
        return true;
    }
    [[nodiscard]] bool u32(uint32_t& v)
    {
        if (!has(4))
            return false;
        v = uncheckedU32();
        return true;
    }
    // A length-prefixed run of bytes; the prefix is 1 or 2 bytes.
    [[nodiscard]] bool blob(bool shortLength, const unsigned char*& p, uint32_t& n)
    {
        // The prefix has been consumed even if the bytes it announces are missing, so a false
        // answer leaves the reader between fields and the caller must stop.
        if (!(shortLength ? u8(n) : u16(n)))
            return false;
        if (!has(n))
            return false;
        // p points into the input and nothing is copied; it is valid only as long as the caller's
        // buffer.
        p = uncheckedTake(n);
        return true;
    }

    // The caller has made sure of 4, 8 or n bytes.
    uint32_t uncheckedU32()
    {
        const unsigned char* p = data + position;
        position += 4;
        // Built from single bytes, so the input needs no alignment and the result does not depend
        // on the byte order of the machine.
        return p[0] | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
    }
    uint64_t uncheckedU64()
    {
        // Two statements fix the order of the reads; within one expression the compiler could read
        // the high half first.
        uint64_t lo = uncheckedU32();
        uint64_t hi = uncheckedU32();
        return lo | (hi << 32);
    }
    const unsigned char* uncheckedTake(uint32_t n)
    {
        const unsigned char* p = data + position;
        position += n;
        return p;
    }
};

} // namespace

// Reads fields in a loop of key and payload and stores each under its key. There is no rollback:
// on false, the fields read before the bad one stay in the message. A key that comes twice keeps
// its last value.
bool message::unflatten(const unsigned char* data, uint32_t length)
{
    detachIfShared();
    // No bytes at all count as a message without fields, even with null data, while a single byte
    // is an error.
    if (length == 0)
        return true;
    if (length < 2 || !data)
        return false;
    uint32_t magic = data[0] | (uint32_t(data[1]) << 8);
    if (magic != M2_MAGIC) {
        // The legacy form starts with its field count, low byte first, so a zero second byte marks
        // it: 03 00 is a legacy message of 3 fields. Legacy input with 256 or more fields is
        // therefore refused.
        if (magic <= 0xFF)
            return unflattenLegacy(data, length);
        return false;
    }

    WireReader r = {data, length, 2};
    // Needed only if at least one key can be read; input of just the magic skips it.
    if (r.left() >= 4)
        modify();
    // Both indexes keep references to the list heads inside the body, so the body must not be
    // exchanged while they live. That is why modify comes first.
    NodeIndex scalars(body->scalars);
    NodeIndex arrays(body->arrays);
    // One to three bytes left over cannot be a key; they end the loop and make the result false.
    while (r.left() >= 4) {
        uint32_t wireKey = r.uncheckedU32();
        // Stored keys never carry the flag, so the long and short forms of a field find the same
        // node.
        uint32_t key = wireKey & ~uint32_t(FIELD_SHORT_FORM);
        bool shortForm = (wireKey & FIELD_SHORT_FORM) != 0;
        switch (key & FIELD_TYPE_MASK) {
        // The flag is the value, so nothing more is read.
        case FIELD_BOOL: *mutableBool(key) = shortForm; break;
        case FIELD_U32: {
            uint32_t v;
            if (!(shortForm ? r.u8(v) : r.u32(v)))
                return false;
            *mutableU32(key) = v;
            break;
        }
        case FIELD_U64:
            // The room is checked before get, here and in the cases below, so a field cut short
            // does not leave a new node behind.
            if (!r.has(8))
                return false;
            nodeValue<uint64_t>(scalars.get(key)) = r.uncheckedU64();
            break;
        case FIELD_ADDR6:
            if (!r.has(16))
                return false;
            memcpy(nodeValue<addr6>(scalars.get(key)).bytes, r.uncheckedTake(16), 16);
            break;
        case FIELD_STRING: {
            const unsigned char* p;
            uint32_t n;
            if (!r.blob(shortForm, p, n))
                return false;
            nodeValue<string>(scalars.get(key)).assign(reinterpret_cast<const char*>(p), n);
            break;
        }
        case FIELD_MESSAGE:
        case FIELD_RAW: {
            const unsigned char* p;
            uint32_t n;
            if (!r.blob(shortForm, p, n))
                return false;
            byte_vector& v = nodeValue<byte_vector>(scalars.get(key));
            // assign copies the bytes out of the input and replaces what an earlier field of the
            // same key had stored.
            v.assign(p, p + n);
            break;
        }
        case FIELD_BOOL_ARRAY: {
            uint32_t count;
            // Each bool takes one byte, so the count is also the number of bytes needed.
            if (!r.u16(count) || !r.has(count))
                return false;
            vector<bool>& v = nodeValue<vector<bool>>(arrays.get(key));
            // get may return a node that already has elements; without the clear, a repeated key
            // would append to them instead of replacing them.
            v.clear();
            v.reserve(count);
            for (uint32_t i = 0; i < count; ++i)
                v.add(r.data[r.position++] != 0);
            break;
        }
        case FIELD_U32_ARRAY: {
            uint32_t count;
            // Checked before the reserve, so the memory asked for is bounded by the bytes really
            // there: a count of 1000 needs 4000 bytes left.
            if (!r.u16(count) || !r.hasElements(count, 4))
                return false;
            vector<uint32_t>& v = nodeValue<vector<uint32_t>>(arrays.get(key));
            v.clear();
            v.reserve(count);
            for (uint32_t i = 0; i < count; ++i)
                v.add(r.uncheckedU32());
            break;
        }
        case FIELD_U64_ARRAY: {
            uint32_t count;
            if (!r.u16(count) || !r.hasElements(count, 8))
                return false;
            vector<uint64_t>& v = nodeValue<vector<uint64_t>>(arrays.get(key));
            v.clear();
            v.reserve(count);
            for (uint32_t i = 0; i < count; ++i)
                v.add(r.uncheckedU64());
            break;
        }
        case FIELD_ADDR6_ARRAY: {
            uint32_t count;
            if (!r.u16(count) || !r.hasElements(count, 16))
                return false;
            vector<addr6>& v = nodeValue<vector<addr6>>(arrays.get(key));
            v.clear();
            v.reserve(count);
            for (uint32_t i = 0; i < count; ++i) {
                addr6 a;
                // Copied into a local address first, since the input bytes may lie at any
                // alignment.
                memcpy(a.bytes, r.uncheckedTake(16), 16);
                v.add(a);
            }
            break;
        }
        case FIELD_STRING_ARRAY: {
            uint32_t count;
            // The elements vary in length, so the count alone cannot be checked against what is
            // left. Nothing is reserved for it, and each element is checked as it is read.
            if (!r.u16(count))
                return false;
            vector<string>& v = nodeValue<vector<string>>(arrays.get(key));
            v.clear();
            for (uint32_t i = 0; i < count; ++i) {
                const unsigned char* p;
                uint32_t n;
                // Elements always have a 2-byte length, whatever their size. If one is cut short,
                // the elements before it stay in the array.
                if (!r.blob(false, p, n))
                    return false;
                v.add(string(reinterpret_cast<const char*>(p), n));
            }
            break;
        }
        case FIELD_MESSAGE_ARRAY:
        case FIELD_RAW_ARRAY: {
            uint32_t count;
            if (!r.u16(count))
                return false;
            vector<byte_vector>& v = nodeValue<vector<byte_vector>>(arrays.get(key));
            v.clear();
            for (uint32_t i = 0; i < count; ++i) {
                const unsigned char* p;
                uint32_t n;
                if (!r.blob(false, p, n))
                    return false;
                v.add(byte_vector(p, p + n));
            }
            break;
        }
        // The payload length of an unknown type cannot be told, so the field cannot be skipped and
        // reading stops.
        default: return false;
        }
    }
    return r.left() == 0;
}

// The legacy form: a 2-byte field count, then per field a 9-byte head (type,
// id word, element count, two unread bytes) and its payload. Every read is
// checked against the end of the buffer; bytes after the last field are not
// looked at. Unlike the current form, arrays are read element by element:
// a read that runs past the end keeps the elements before it.
bool message::unflattenLegacy(const unsigned char* data, uint32_t length)
{
    // Indexed by the wire's type number. Entry 0 is only a filler, as types outside 1 to 5 are
    // refused before the lookup.
    static const uint32_t typeCodes[6] = {0, FIELD_BOOL, FIELD_U32, FIELD_STRING, FIELD_RAW, FIELD_MESSAGE};
    WireReader r = {data, length, 0};
    uint32_t fields;
    if (!r.u16(fields))
        return false;
    for (uint32_t f = 0; f < fields; ++f) {
        // Covers the whole head of 1 + 4 + 2 + 2 bytes, so the reads below need no checks of their
        // own.
        if (!r.has(9))
            return false;
        uint32_t type = r.data[r.position];
        r.position += 1;
        uint32_t id = r.uncheckedU32();
        uint32_t count = r.data[r.position] | (uint32_t(r.data[r.position + 1]) << 8);
        // Steps over the two count bytes just read and the two unread ones.
        r.position += 4;
        if (type < 1 || type > 5)
            return false;
        uint32_t ns;
        // Bits 24 to 27 of the id choose the byte that goes into bits 16 to 23 of the key. An id
        // of 0x02000005 gives ns 0xfd and so 0x00FD0005, to which the type code is added.
        switch ((id >> 24) & 0x0F) {
        case 1: ns = 0xfe; break;
        case 2: ns = 0xfd; break;
        case 3: ns = 0xff; break;
        default: ns = 0; break;
        }
        uint32_t key = (ns << 16) | (id & 0xFFFF) | typeCodes[type];
        // Only a count of exactly 1 makes a plain value. A count of 0 takes the array branch,
        // where the loop adds nothing.
        bool single = count == 1;
        if (!single)
            key |= FIELD_ARRAY;

        switch (type) {
        case 1:
            if (single) {
                uint32_t b;
                if (!r.u8(b))
                    return false;
                setBool(key, b != 0);
            } else {
                vector<bool>& v = mutableBoolArray(key);
                for (uint32_t i = 0; i < count; ++i) {
                    uint32_t b;
                    if (!r.u8(b))
                        return false;
                    v.add(b != 0);
                }
            }
            break;
        case 2:
            if (single) {
                uint32_t value;
                if (!r.u32(value))
                    return false;
                setU32(key, value);
            } else {
                vector<uint32_t>& v = mutableU32Array(key);
                for (uint32_t i = 0; i < count; ++i) {
                    uint32_t value;
                    if (!r.u32(value))
                        return false;
                    v.add(value);
                }
            }
            break;
        case 3:
            if (single) {
                const unsigned char* p;
                uint32_t n;
                if (!r.blob(false, p, n))
                    return false;
                // The last byte is the terminator; a length of 0 has none to drop.
                setString(key, string(reinterpret_cast<const char*>(p), n ? n - 1 : 0));
            } else {
                vector<string>& v = mutableStringArray(key);
                for (uint32_t i = 0; i < count; ++i) {
                    const unsigned char* p;
                    uint32_t n;
                    if (!r.blob(false, p, n))
                        return false;
                    v.add(string(reinterpret_cast<const char*>(p), n));
                }
            }
            break;
        // Only types 4 and 5 arrive here, given the range check above; they differ just in where
        // the bytes are stored.
        default:
            if (single) {
                const unsigned char* p;
                uint32_t n;
                if (!r.blob(false, p, n))
                    return false;
                byte_vector bytes(p, p + n);
                if (type == 4)
                    setRaw(key, bytes);
                else
                    setMessage(key, bytes);
            } else {
                vector<byte_vector>& v = type == 4 ? mutableRawArray(key) : mutableMessageArray(key);
                for (uint32_t i = 0; i < count; ++i) {
                    const unsigned char* p;
                    uint32_t n;
                    if (!r.blob(false, p, n))
                        return false;
                    v.add(byte_vector(p, p + n));
                }
            }
            break;
        }
    }
    return true;
}

} // namespace nv
