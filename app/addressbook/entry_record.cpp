/*
 * Walks an entry's flattened record in place: two magic bytes, then fields of a 4-byte
 * little-endian key and a value sized by the key's type and short-form bit. readEntryRecord steps
 * from field to field with entryFieldEnd, which checks each length against the record's size, and
 * hands out texts as views into the caller's bytes. The add functions append fields in the same
 * layout, and setRecordU32 overwrites a value already there.
 */
#include "app/addressbook/entry_record.h"

#include "app/addressbook/address_book_entry.h"
#include "foundation/message_fields.h"

namespace {

const uint32_t M2_MAGIC = 0x324D;
// More fields than this are checked for repeated keys by the message reader.
const uint32_t MAX_WALKED_KEYS = 32;

uint32_t load16(const unsigned char* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8; }

// Reading byte by byte needs no alignment, which matters because records are packed without any.
uint32_t load32(const unsigned char* p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

void add(vector<unsigned char>& out, const void* data, uint32_t n)
{
    const unsigned char* p = static_cast<const unsigned char*>(data);
    out.insert(out.end(), p, p + n);
}

void store32(unsigned char* p, uint32_t v)
{
    p[0] = (unsigned char)v;
    p[1] = (unsigned char)(v >> 8);
    p[2] = (unsigned char)(v >> 16);
    p[3] = (unsigned char)(v >> 24);
}

// [at, at + n) lies inside the size: no sum that could wrap.
bool fits(uint32_t size, uint32_t at, uint32_t n) { return at <= size && n <= size - at; }

// The elements of an array of `count` items of `each` bytes from `at`.
uint32_t fixedArrayEnd(uint32_t size, uint32_t at, uint32_t count, uint32_t each)
{
    // Dividing the room left avoids a product that could wrap: with 80 bytes left and 16 each, 5
    // items pass and 6 fail.
    if (at > size || count > (size - at) / each)
        return 0;
    return at + count * each;
}

// Items of a u16 length and that many bytes, `count` of them, from `at`.
uint32_t blobArrayEnd(const unsigned char* data, uint32_t size, uint32_t at, uint32_t count)
{
    for (uint32_t k = 0; k < count; ++k) {
        if (!fits(size, at, 2))
            return 0;
        const uint32_t n = load16(data + at);
        at += 2;
        if (!fits(size, at, n))
            return 0;
        at += n;
    }
    return at;
}

} // namespace

// Answers the offset just past the field, or 0 when it overruns the record or its type is unknown;
// a real end is at least 4, so 0 is free to mean failure. The key comes back without its
// short-form bit, so both forms of a field compare equal. A short text of 3 bytes at offset 2 ends
// at 2 + 4 + 1 + 3 = 10.
uint32_t entryFieldEnd(const unsigned char* data, uint32_t size, uint32_t at, uint32_t& key)
{
    if (!fits(size, at, 4))
        return 0;
    const uint32_t wireKey = load32(data + at);
    key = wireKey & ~uint32_t(nv::FIELD_SHORT_FORM);
    const bool shortForm = (wireKey & nv::FIELD_SHORT_FORM) != 0;
    at += 4;
    switch (key & nv::FIELD_TYPE_MASK) {
    case nv::FIELD_BOOL: return at;
    case nv::FIELD_U32: return fits(size, at, shortForm ? 1 : 4) ? at + (shortForm ? 1 : 4) : 0;
    case nv::FIELD_U64: return fits(size, at, 8) ? at + 8 : 0;
    case nv::FIELD_ADDR6: return fits(size, at, 16) ? at + 16 : 0;
    case nv::FIELD_STRING:
    case nv::FIELD_MESSAGE:
    case nv::FIELD_RAW: {
        const uint32_t prefix = shortForm ? 1 : 2;
        if (!fits(size, at, prefix))
            return 0;
        const uint32_t n = shortForm ? data[at] : load16(data + at);
        at += prefix;
        return fits(size, at, n) ? at + n : 0;
    }
    default: break;
    }
    // Arrays: a u16 count, then the elements.
    const uint32_t type = key & nv::FIELD_TYPE_MASK;
    uint32_t each;
    switch (type) {
    case nv::FIELD_BOOL_ARRAY: each = 1; break;
    case nv::FIELD_U32_ARRAY: each = 4; break;
    case nv::FIELD_U64_ARRAY: each = 8; break;
    case nv::FIELD_ADDR6_ARRAY: each = 16; break;
    case nv::FIELD_STRING_ARRAY:
    case nv::FIELD_MESSAGE_ARRAY:
    case nv::FIELD_RAW_ARRAY: each = 0; break;
    default: return 0;
    }
    if (!fits(size, at, 2))
        return 0;
    const uint32_t count = load16(data + at);
    at += 2;
    return each ? fixedArrayEnd(size, at, count, each) : blobArrayEnd(data, size, at, count);
}

// The length must come from entryFieldEnd. A short u32 of 5 bytes counts 8; a short text of 3
// characters, 8 bytes long, counts 9.
uint32_t entryFieldBound(const unsigned char* field, uint32_t length)
{
    // flattenSize counts a u32 at its long form and a text's length prefix
    // at two bytes, whatever form the bytes took.
    const uint32_t wireKey = load32(field);
    const uint32_t type = wireKey & nv::FIELD_TYPE_MASK;
    const bool shortForm = (wireKey & nv::FIELD_SHORT_FORM) != 0;
    if (type == nv::FIELD_U32)
        return 8;
    if (shortForm && (type == nv::FIELD_STRING || type == nv::FIELD_MESSAGE || type == nv::FIELD_RAW))
        return length + 1;
    return length;
}

// The texts live only as long as `data`. Unless the answer is RECORD_PLAIN, they may hold just the
// fields met before the walk stopped. An empty record is plain. With keysUnique the repeat check
// and the limit of 32 fields are skipped, and the last of two equal text keys would win.
EntryRecordForm readEntryRecord(const unsigned char* data, uint32_t size, EntryRecordTexts& texts, bool keysUnique)
{
    texts = EntryRecordTexts();
    if (size == 0)
        return RECORD_PLAIN;
    if (size < 2)
        return RECORD_INVALID;
    const uint32_t magic = load16(data);
    if (magic != M2_MAGIC)
        return magic <= 0xFF ? RECORD_IRREGULAR : RECORD_INVALID;
    uint32_t keys[MAX_WALKED_KEYS];
    uint32_t count = 0;
    uint32_t at = 2;
    // No field end lies past size, so the subtraction cannot wrap. One to three bytes left over
    // end the loop and make the record invalid.
    while (size - at >= 4) {
        uint32_t key;
        const uint32_t end = entryFieldEnd(data, size, at, key);
        if (end == 0)
            return RECORD_INVALID;
        if (!keysUnique) {
            if (count == MAX_WALKED_KEYS)
                return RECORD_IRREGULAR;
            for (uint32_t k = 0; k < count; ++k) {
                if (keys[k] == key)
                    return RECORD_IRREGULAR;
            }
            keys[count++] = key;
        }
        const uint32_t length = end - at;
        texts.bound += entryFieldBound(data + at, length);
        if ((key & nv::FIELD_TYPE_MASK) == nv::FIELD_STRING) {
            const bool shortForm = (load32(data + at) & nv::FIELD_SHORT_FORM) != 0;
            const uint32_t prefix = shortForm ? 5 : 6;
            const textref value(reinterpret_cast<const char*>(data + at + prefix), length - prefix);
            switch (key) {
            case ENTRY_ADDRESS: texts.address = value; break;
            case ENTRY_USER: texts.user = value; break;
            case ENTRY_PASSWORD:
                texts.password = value;
                // Tells an empty password from a missing one.
                texts.hasPassword = true;
                break;
            case ENTRY_GROUP: texts.group = value; break;
            case ENTRY_AGENT: texts.agent = value; break;
            case ENTRY_SESSION: texts.hasSession = true; break;
            default: break;
            }
        }
        at = end;
    }
    return at == size ? RECORD_PLAIN : RECORD_INVALID;
}

// Writes the 8-byte long form even for small values, so setRecordU32 can change the value later
// without moving what follows.
void addRecordU32(vector<unsigned char>& out, uint32_t key, uint32_t value)
{
    unsigned char bytes[8];
    store32(bytes, key & ~uint32_t(nv::FIELD_SHORT_FORM));
    store32(bytes + 4, value);
    add(out, bytes, 8);
}

// The longer prefix has two bytes, so length must not exceed 0xFFFF. A text of 255 bytes gets a
// 5-byte head; one of 256 gets 6, its length bytes 0 and 1.
void addRecordText(vector<unsigned char>& out, uint32_t key, const char* text, uint32_t length)
{
    unsigned char head[6] = {0, 0, 0, 0, 0, 0};
    key &= ~uint32_t(nv::FIELD_SHORT_FORM);
    if (length <= 0xFF) {
        store32(head, key | nv::FIELD_SHORT_FORM);
        head[4] = (unsigned char)length;
        add(out, head, 5);
    } else {
        store32(head, key);
        head[4] = (unsigned char)length;
        head[5] = (unsigned char)(length >> 8);
        add(out, head, 6);
    }
    add(out, text, length);
}

// `at` is the offset of the field's key. The field must be in the long form, since four value
// bytes are overwritten.
void setRecordU32(unsigned char* record, uint32_t at, uint32_t value) { store32(record + at + 4, value); }
