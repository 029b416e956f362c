// The "M2" flat form of the older plug-in record, and the reader of the
// older form with 9-byte field heads. This build has no 16-byte address
// type: a key of it stops a read like any other unknown type.
//
// Reader invariants: every read checks the bytes left first, so nothing is
// read past the end; a count or length is never trusted: arrays reserve
// once, and only after the bytes left were found to hold every element at
// its least size. Writer invariants: nothing is written past the capacity;
// lengths and counts that need more than 16 bits are never written wrapped.
#include "plugins/wavor2/support/message.h"
#include "plugins/wavor2/support/message_node.h"
#include "plugins/wavor2/support/ostream.h"

// Turns a record body into a stream of keyed fields and back. Writing goes through writeAll, which
// walks the body's stores in a fixed order into a bounds-checked Writer; flattenSize walks the
// same stores to give an upper bound, so the two must change together. Reading starts in
// unflatten, which looks at the first two bytes and picks readFlat or readOlderForm; both store
// through the record's own setters and node accessors. Reader's plain getters do no checking, so
// their callers ask has() first. Multi-byte numbers are little-endian in both directions.
WAVOR2_BEGIN

namespace nv {

namespace {

const uint32_t MAGIC = 0x324D;
const uint32_t MAX_WIRE = 0xFFFF;

struct Writer {
    unsigned char* out;
    uint32_t capacity;
    uint32_t position;
    bool overflow;

    // position never passes capacity, so the subtraction cannot wrap, whereas position + n could.
    // Overflow is sticky: after one refused write a later, smaller one that would fit is refused
    // too, so nothing is written behind a gap.
    bool room(uint32_t n)
    {
        if (overflow || n > capacity - position)
            overflow = true;
        return !overflow;
    }
    void bytes(const void* p, uint32_t n)
    {
        if (n && room(n)) {
            memcpy(out + position, p, n);
            position += n;
        }
    }
    void u8(uint32_t v)
    {
        unsigned char c = static_cast<unsigned char>(v);
        bytes(&c, 1);
    }
    // Keeps the low 16 bits only, so lengths and counts are checked against MAX_WIRE before they
    // come here; 65536 would go out as 0.
    void u16(uint32_t v)
    {
        unsigned char c[2] = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8)};
        bytes(c, 2);
    }
    void u32(uint32_t v)
    {
        unsigned char c[4] = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8),
                              static_cast<unsigned char>(v >> 16), static_cast<unsigned char>(v >> 24)};
        bytes(c, 4);
    }
    void u64(uint64_t v)
    {
        u32(static_cast<uint32_t>(v));
        u32(static_cast<uint32_t>(v >> 32));
    }
    // Writes the head and bytes of a string, raw or message value. The short flag in the key tells
    // the reader how wide the length is: 255 bytes take a 5-byte head, 256 take a 6-byte one. n
    // must already be within MAX_WIRE.
    void blob(uint32_t key, const void* p, uint32_t n)
    {
        if (n <= 0xFF) {
            u32(key | KEY_SHORT_FORM);
            u8(n);
        } else {
            u32(key);
            u16(n);
        }
        bytes(p, n);
    }
};

void putElement(Writer& w, bool v) { w.u8(v ? 1 : 0); }
void putElement(Writer& w, uint32_t v) { w.u32(v); }
void putElement(Writer& w, uint64_t v) { w.u64(v); }
void putElement(Writer& w, const string& v)
{
    w.u16(v.length());
    w.bytes(v.data(), v.length());
}
void putElement(Writer& w, const byte_vector& v)
{
    w.u16(v.size());
    w.bytes(v.data(), v.size());
}

uint32_t payloadOf(bool) { return 1; }
uint32_t payloadOf(uint32_t) { return 4; }
uint32_t payloadOf(uint64_t) { return 8; }
uint32_t payloadOf(const string& v) { return 2 + v.length(); }
uint32_t payloadOf(const byte_vector& v) { return 2 + v.size(); }

bool fitsLength(bool) { return true; }
bool fitsLength(uint32_t) { return true; }
bool fitsLength(uint64_t) { return true; }
bool fitsLength(const string& v) { return v.length() <= MAX_WIRE; }
bool fitsLength(const byte_vector& v) { return v.size() <= MAX_WIRE; }

// Called before anything of the field is written, so the output stays readable and the flatten can
// still succeed without that field.
void warnTooLarge(uint32_t key)
{
    ostream& log = logStream();
    log << "WARNING: field too large for flatten ";
    hex(log) << key;
    dec(log) << endl;
}

// Saturating sum: the bound of a record in memory may pass 32 bits.
void addTo(uint32_t& total, uint64_t n)
{
    uint64_t t = uint64_t(total) + n;
    total = t > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<uint32_t>(t);
}

void writeSingle(Writer& w, const fieldNode* n)
{
    switch (n->key & KEY_TYPE_MASK) {
    case TYPE_U64:
        w.u32(n->key);
        w.u64(nodeValue<uint64_t>(n));
        return;
    case TYPE_STRING: {
        const string& s = nodeValue<string>(n);
        if (!fitsLength(s))
            return warnTooLarge(n->key);
        w.blob(n->key, s.data(), s.length());
        return;
    }
    default: {
        const byte_vector& v = nodeValue<byte_vector>(n);
        if (!fitsLength(v))
            return warnTooLarge(n->key);
        w.blob(n->key, v.data(), v.size());
        return;
    }
    }
}

void writeArray(Writer& w, const fieldNode* n)
{
    withArrayType(n->key, [&](auto tag) {
        typedef typename decltype(tag)::type V;
        const V& v = nodeValue<V>(n);
        // The whole array is checked before its key goes out, because a written key cannot be
        // taken back: one element of 65536 bytes drops the entire array, not just that element.
        bool fits = v.size() <= MAX_WIRE;
        for (uint32_t i = 0; fits && i < v.size(); ++i)
            fits = fitsLength(v[i]);
        if (!fits)
            return warnTooLarge(n->key);
        w.u32(n->key);
        w.u16(v.size());
        for (uint32_t i = 0; i < v.size(); ++i)
            putElement(w, v[i]);
    });
}

void writeTable(Writer& w, const fieldTable& t, bool bools)
{
    for (uint32_t i = 0; i < t.size; ++i) {
        const fieldEntry& e = t.entries[i];
        if (e.key == EMPTY_KEY || e.key == DELETED_KEY)
            continue;
        if (bools) {
            // A bool has no payload: the short flag in the key is its value.
            w.u32((e.value & 0xFF) ? (e.key | KEY_SHORT_FORM) : e.key);
        } else if (e.value <= 0xFF) {
            // 200 goes out as a flagged key and one byte, 5 bytes in all; 300 needs the plain key
            // and four bytes, 8 in all.
            w.u32(e.key | KEY_SHORT_FORM);
            w.u8(e.value);
        } else {
            w.u32(e.key);
            w.u32(e.value);
        }
    }
}

// Overflow does not stop the walk; Writer refuses the remaining writes. The returned position
// counts only bytes really written, so after an overflow it is not the size a larger buffer would
// need.
uint32_t writeAll(const messageBody* b, unsigned char* out, uint32_t capacity, bool& overflow)
{
    Writer w = {out, capacity, 0, false};
    w.u16(MAGIC);
    if (b->inlineBoolKey != EMPTY_KEY)
        w.u32(b->inlineBoolValue ? (b->inlineBoolKey | KEY_SHORT_FORM) : b->inlineBoolKey);
    if (b->bools)
        writeTable(w, *b->bools, true);
    writeTable(w, b->u32s, false);
    for (const fieldNode* n = b->singles; n; n = n->next)
        writeSingle(w, n);
    for (const fieldNode* n = b->arrays; n; n = n->next)
        writeArray(w, n);
    overflow = w.overflow;
    return w.position;
}

struct Reader {
    const unsigned char* data;
    uint32_t length;
    uint32_t position;

    uint32_t left() const { return length - position; }
    bool has(uint32_t n) const { return n <= left(); }
    // This getter and the ones below, take included, rely on the caller having checked has(); blob
    // is the exception that checks for itself.
    uint32_t u8() { return data[position++]; }
    uint32_t u16()
    {
        uint32_t v = data[position] | (uint32_t(data[position + 1]) << 8);
        position += 2;
        return v;
    }
    uint32_t u32()
    {
        const unsigned char* p = data + position;
        position += 4;
        return p[0] | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
    }
    uint64_t u64()
    {
        // The low half is read in its own statement because the operands of | have no fixed order
        // of evaluation, and both calls move the position.
        uint64_t lo = u32();
        return lo | (uint64_t(u32()) << 32);
    }
    const unsigned char* take(uint32_t n)
    {
        const unsigned char* p = data + position;
        position += n;
        return p;
    }
    // A one-byte length when shortForm, else two bytes; then the bytes.
    bool blob(bool shortForm, const unsigned char*& p, uint32_t& n)
    {
        if (!has(shortForm ? 1 : 2))
            return false;
        n = shortForm ? u8() : u16();
        if (!has(n))
            return false;
        p = take(n);
        return true;
    }
};

bool readElement(Reader& r, bool& v)
{
    if (!r.has(1))
        return false;
    v = r.u8() != 0;
    return true;
}
bool readElement(Reader& r, uint32_t& v)
{
    if (!r.has(4))
        return false;
    v = r.u32();
    return true;
}
bool readElement(Reader& r, uint64_t& v)
{
    if (!r.has(8))
        return false;
    v = r.u64();
    return true;
}
bool readElement(Reader& r, string& v)
{
    const unsigned char* p;
    uint32_t n;
    if (!r.blob(false, p, n))
        return false;
    v.assign(reinterpret_cast<const char*>(p), n);
    return true;
}
bool readElement(Reader& r, byte_vector& v)
{
    const unsigned char* p;
    uint32_t n;
    if (!r.blob(false, p, n))
        return false;
    v.assign(p, p + n);
    return true;
}

template <class T> uint32_t leastSize();
template <> uint32_t leastSize<bool>() { return 1; }
template <> uint32_t leastSize<uint32_t>() { return 4; }
template <> uint32_t leastSize<uint64_t>() { return 8; }
template <> uint32_t leastSize<string>() { return 2; }
template <> uint32_t leastSize<byte_vector>() { return 2; }

// count elements into v; the count is checked against the bytes left
// before anything is reserved.
template <class T> bool readElements(Reader& r, uint32_t count, vector<T>& v)
{
    // 1000 u32 elements claim 4000 bytes, so with 100 left this fails before any memory is
    // reserved. For strings and byte vectors the product is only a minimum: a long element can
    // still fail in the loop with v half filled, which is why the callers remove the array on
    // false.
    if (uint64_t(count) * leastSize<T>() > r.left())
        return false;
    v.clear();
    v.reserve(count);
    for (uint32_t i = 0; i < count; ++i) {
        T element = T();
        if (!readElement(r, element))
            return false;
        v.push_back(element);
    }
    return true;
}

} // namespace

uint32_t message::flattenSize() const
{
    uint32_t total = 2;
    // The inline bool is written as a 4-byte key like any other bool.
    if (b->inlineBoolKey != EMPTY_KEY)
        total += 4;
    if (b->bools)
        addTo(total, uint64_t(b->bools->used) * 4);
    addTo(total, uint64_t(b->u32s.used) * 8);
    // Six bytes are the key and the two-byte length, although a value of up to 255 bytes takes one
    // less. Values too long to be written are counted as well, which only loosens the bound.
    for (const fieldNode* n = b->singles; n; n = n->next) {
        switch (n->key & KEY_TYPE_MASK) {
        case TYPE_U64: addTo(total, 12); break;
        case TYPE_STRING: addTo(total, 6 + uint64_t(nodeValue<string>(n).length())); break;
        default: addTo(total, 6 + uint64_t(nodeValue<byte_vector>(n).size())); break;
        }
    }
    for (const fieldNode* n = b->arrays; n; n = n->next) {
        withArrayType(n->key, [&](auto tag) {
            typedef typename decltype(tag)::type V;
            const V& v = nodeValue<V>(n);
            uint64_t payload = 0;
            for (uint32_t i = 0; i < v.size(); ++i)
                payload += payloadOf(v[i]);
            addTo(total, 6 + payload);
        });
    }
    return total;
}

bool message::flatten(unsigned char* buffer, uint32_t capacity, uint32_t& length) const
{
    bool overflow = false;
    // A null buffer gets capacity 0, so the two magic bytes already overflow and the call ends in
    // the warning and false.
    length = writeAll(b, buffer, buffer ? capacity : 0, overflow);
    if (overflow) {
        logStream() << "WARNING: too small buffer for flatten" << endl;
        length = 0;
        return false;
    }
    return true;
}

void message::flatten(byte_vector& out) const
{
    uint32_t bound = flattenSize();
    // The vector is grown to the bound so that writeAll can write straight into it, then cut to
    // what was written, which short forms and left-out fields make smaller. An overflow leaves it
    // empty.
    out.resize(bound, 0);
    bool overflow = false;
    uint32_t written = writeAll(b, out.data(), bound, overflow);
    out.resize(overflow ? 0 : written, 0);
}

void message::unflatten(const unsigned char* data, uint32_t length)
{
    // This is not a reset: fields already held stay unless the input replaces them. The body is
    // made private even when the input turns out to be empty or too short.
    makePrivate();
    if (length == 0 || !data || length < 2)
        return;
    uint32_t first = data[0] | (uint32_t(data[1]) << 8);
    if (first != MAGIC) {
        // The older form starts with its field count in these two bytes, so small values select
        // it: 3 means three fields, and 0 reads as none. Anything above 255 other than the magic
        // adds no fields.
        if (first <= 0xFF)
            (void)readOlderForm(data, length);
        return;
    }
    (void)readFlat(data, length);
}

// False where the read stopped; the fields before the stop stay.
bool message::readFlat(const unsigned char* data, uint32_t length)
{
    Reader r = {data, length, 2};
    while (r.left() > 0) {
        if (!r.has(4))
            return false;
        uint32_t wireKey = r.u32();
        // The short flag belongs to the wire only and is stripped before storing: wire key
        // 0x09FF0007 followed by byte 5 becomes key 0x08FF0007 with value 5.
        uint32_t key = wireKey & ~uint32_t(KEY_SHORT_FORM);
        bool shortForm = (wireKey & KEY_SHORT_FORM) != 0;
        const unsigned char* p;
        uint32_t n;
        switch (key & KEY_TYPE_MASK) {
        case TYPE_BOOL: setBool(key, shortForm); break;
        case TYPE_U32:
            if (!r.has(shortForm ? 1 : 4))
                return false;
            setU32(key, shortForm ? r.u8() : r.u32());
            break;
        case TYPE_U64:
            if (!r.has(8))
                return false;
            single<uint64_t>(key, false) = r.u64();
            break;
        case TYPE_STRING:
            if (!r.blob(shortForm, p, n))
                return false;
            single<string>(key, false).assign(reinterpret_cast<const char*>(p), n);
            break;
        case TYPE_MESSAGE:
        case TYPE_RAW:
            if (!r.blob(shortForm, p, n))
                return false;
            single<byte_vector>(key, false).assign(p, p + n);
            break;
        default: {
            // A type this build does not know (the 16-byte address among
            // them) stops the read before its bytes are looked at.
            if (!withArrayType(key, [](auto) {}) || !r.has(2))
                return false;
            uint32_t count = r.u16();
            bool ok = false;
            // Read in place: a large array is neither copied nor allocated
            // twice. A failed read leaves no half array behind.
            withArrayType(key, [&](auto tag) {
                typedef typename decltype(tag)::type V;
                ok = readElements(r, count, array<V>(key, false));
            });
            if (!ok) {
                removeArray(key);
                return false;
            }
            break;
        }
        }
    }
    // Reached only when the whole input was read; a stop returns earlier and leaves passThrough as
    // it is. The destructor is run by hand before the block itself is given back.
    if (b->passThrough) {
        b->passThrough->~byte_vector();
        pluginFree(b->passThrough);
        b->passThrough = nullptr;
    }
    return true;
}

// Field heads of the older form: type code, id word (number in bits 0-15,
// namespace code in 24-27), element count, two unread bytes.
bool message::readOlderForm(const unsigned char* data, uint32_t length)
{
    // Both tables are indexed only after the range checks below. TYPES[0] is a filler, as codes
    // start at 1.
    static const uint32_t NAMESPACES[4] = {0x00, 0xFE, 0xFD, 0xFF};
    static const uint32_t TYPES[6] = {0, TYPE_BOOL, TYPE_U32, TYPE_STRING, TYPE_RAW, TYPE_MESSAGE};
    Reader r = {data, length, 2};
    uint32_t fields = data[0] | (uint32_t(data[1]) << 8);
    for (uint32_t f = 0; f < fields; ++f) {
        if (!r.has(9))
            return false;
        uint32_t code = r.u8();
        uint32_t id = r.u32();
        uint32_t count = r.u16();
        r.take(2);
        uint32_t ns = (id >> 24) & 0xF;
        if (code < 1 || code > 5 || ns > 3)
            return false;
        // Code 2 with id 0x03000001 has namespace code 3, which maps to 0xFF: the key is
        // 0x08FF0001, SYS_TO as a u32.
        uint32_t key = (NAMESPACES[ns] << 16) | (id & 0xFFFF) | TYPES[code];
        // Only a count of 1 means a single value. Other counts, 0 included, go to the array branch
        // below, where 0 stores an empty array.
        if (count == 1) {
            const unsigned char* p;
            uint32_t n;
            switch (code) {
            case 1:
                if (!r.has(1))
                    return false;
                setBool(key, r.u8() != 0);
                break;
            case 2:
                if (!r.has(4))
                    return false;
                setU32(key, r.u32());
                break;
            case 3:
                if (!r.blob(false, p, n))
                    return false;
                // The length counts a terminating NUL, which is dropped.
                single<string>(key, false).assign(reinterpret_cast<const char*>(p), n ? n - 1 : 0);
                break;
            default:
                if (!r.blob(false, p, n))
                    return false;
                single<byte_vector>(key, false).assign(p, p + n);
                break;
            }
            continue;
        }
        bool ok = false;
        // KEY_ARRAY turns each single type into its array type, 0x08000000 into 0x88000000 for
        // instance. All five codes have such a match, so the lambda always runs and sets ok.
        withArrayType(key | KEY_ARRAY, [&](auto tag) {
            typedef typename decltype(tag)::type V;
            ok = readElements(r, count, array<V>(key | KEY_ARRAY, false));
        });
        if (!ok) {
            removeArray(key | KEY_ARRAY);
            return false;
        }
    }
    return true;
}

} // namespace nv

WAVOR2_END
