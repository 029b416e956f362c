#pragma once
// The reads of the plain field packers (one u32, u64 or text at one key),
// shared by those packers and by a type's packer that copies such fields
// itself: a status tick unpacks every field of many types, and reaching each
// field packer's object for its call costs a cache line per field.
#include <stdint.h>

#include "foundation/message.h"
#include "foundation/string.h"

// What a packer needs to unpack a field without its packer: the kind, the
// key, where the value lies from the base the field packer is given, and a
// u32's factor. NONE: only the field packer knows how.
struct PlainUnpack {
    enum Kind : uint32_t { NONE, U32, U64, STRING };
    uint32_t kind;
    uint32_t key;
    uint32_t offset;
    uint32_t factor;
};

// Stand in for an absent number in a read, so that a present one costs one
// lookup: only a value equal to them asks again whether the field is there.
const uint32_t ABSENT_U32 = 0xFFFFFFFFu;
const uint64_t ABSENT_U64 = ~0ull;

// An absent field leaves the value as it is.
inline void unpackU32(const nv::message& msg, uint32_t key, uint32_t factor, uint32_t& value)
{
    const uint32_t v = msg.getU32(key, ABSENT_U32);
    if (v != ABSENT_U32 || msg.hasU32(key))
        value = v * factor;
}

inline void unpackU64(const nv::message& msg, uint32_t key, uint64_t& value)
{
    const uint64_t v = msg.getU64(key, ABSENT_U64);
    if (v != ABSENT_U64 || msg.hasField(key))
        value = v;
}

inline void unpackString(const nv::message& msg, uint32_t key, string& value)
{
    if (msg.hasField(key))
        value = msg.stringValue(key);
}

// The read of a plain field into base + how.offset.
inline void unpackPlain(const PlainUnpack& how, const nv::message& msg, unsigned char* base)
{
    unsigned char* at = base + how.offset;
    if (how.kind == PlainUnpack::U32)
        unpackU32(msg, how.key, how.factor, *reinterpret_cast<uint32_t*>(at));
    else if (how.kind == PlainUnpack::U64)
        unpackU64(msg, how.key, *reinterpret_cast<uint64_t*>(at));
    else if (how.kind == PlainUnpack::STRING)
        unpackString(msg, how.key, *reinterpret_cast<string*>(at));
}
