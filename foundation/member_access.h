#pragma once
// Typed construction of members and typed access to the value a member
// addresses inside a record.
#include <stdint.h>

#include "foundation/member.h"
#include "foundation/vector.h"

// The member type that describes values of T: the built-in type for strings,
// byte vectors, u32 and u64 vectors and number pairs, a generic type of
// sizeof(T) bytes for plain values.
template <class T> inline member_type* memberTypeOf() { return mbr_type_generic(sizeof(T)); }
template <> inline member_type* memberTypeOf<string>() { return &mbr_type_string; }
template <> inline member_type* memberTypeOf<vector<unsigned char>>() { return &mbr_type_Raw; }
template <> inline member_type* memberTypeOf<vector<uint32_t>>() { return &mbr_type_Array; }
template <> inline member_type* memberTypeOf<vector<uint64_t>>() { return &mbr_type_BigArray; }
template <> inline member_type* memberTypeOf<NumberPair>() { return &mbr_type_NumberPair; }

template <class T> void init(member& m, uint32_t offset) { init(m, offset, memberTypeOf<T>()); }

// The value inside the record when the member's type is T's type, else null.
template <class T> T* memberPtr(void* record, const member& m)
{
    if (!m.type || m.type != memberTypeOf<T>())
        return nullptr;
    return reinterpret_cast<T*>(static_cast<unsigned char*>(record) + m.offset);
}

template <class T> const T* memberPtr(const void* record, const member& m)
{
    if (!m.type || m.type != memberTypeOf<T>())
        return nullptr;
    return reinterpret_cast<const T*>(static_cast<const unsigned char*>(record) + m.offset);
}

// Fills the u32 vector from a byte string, 4 little-endian bytes per element.
inline void toArrayMember(vector<uint32_t>& v, const string& bytes)
{
    v.clear();
    mbr_type_Array.fromBytes(&mbr_type_Array, &v, bytes);
}

// From the byte string when there is one, else a copy of the fallback.
inline void toArrayMember(vector<uint32_t>& v, const string* bytes, const vector<uint32_t>& fallback)
{
    if (bytes)
        toArrayMember(v, *bytes);
    else if (&v != &fallback)
        v = fallback;
}
