#pragma once
// A record with one member of every kind the field packers take, members
// made from the record's real layout, and small message helpers.
#include <initializer_list>
#include <vector>

#include "api/packer/fields.h"
#include "api/packer/unset_list.h"
#include "foundation/base.h"
#include "foundation/member_access.h"
#include "foundation/message.h"

struct FieldRecord {
    uint8_t flag = 0;
    uint8_t flag2 = 0;
    uint32_t number = 0;
    uint64_t big = 0;
    NumberPair pair = {0, 0};
    nv::addr6 address = {};
    Network6 network = {};
    string text;
    vector<unsigned char> raw;
    RawPair rawPair;
    AddressInfo info = {};
    vector<uint32_t> numbers;
    vector<string> texts;
    vector<uint64_t> bigs;
    vector<vector<unsigned char>> raws;
    vector<nv::addr6> addresses;
    RangeList ranges;
    RawArrayPair rawArrays;
    vector<Network6> networks;
};

// A member over a field of the record, typed as the slot classes type it.
template <class T> inline member memberOf(FieldRecord& r, T& field, member_type* type = memberTypeOf<T>())
{
    member m;
    init(m, static_cast<uint32_t>(reinterpret_cast<unsigned char*>(&field) - reinterpret_cast<unsigned char*>(&r)),
         type);
    return m;
}

// Holds the field packer for the test's length and frees the member copy.
struct FieldUnderTest {
    Reference<IField> field;
    explicit FieldUnderTest(IField* f) : field(f) {}
    IField* operator->() const { return field.get(); }
};

inline std::vector<uint32_t> unsetKeys(const nv::message& msg)
{
    const vector<uint32_t>& keys = msg.u32Array(SYS_UNSET_KEY);
    return std::vector<uint32_t>(keys.begin(), keys.end());
}

inline vector<uint32_t> u32s(std::initializer_list<uint32_t> values)
{
    vector<uint32_t> v;
    for (uint32_t x : values)
        v.add(x);
    return v;
}

inline std::vector<uint32_t> stdOf(const vector<uint32_t>& v) { return std::vector<uint32_t>(v.begin(), v.end()); }

inline nv::addr6 addr6Of(unsigned char last)
{
    nv::addr6 a = {};
    a.bytes[0] = 0x20;
    a.bytes[1] = 0x01;
    a.bytes[15] = last;
    return a;
}
