// Packers of vector members: one array field each, with an optional enable
// flag for the u32 and text lists.
#include "api/packer/fields.h"
#include "api/packer/member_field.h"
#include "foundation/member_access.h"

namespace {

// Ties an element type to its key bits and message calls. The general template has no body, so
// ArrayField on an element type without a specialization does not compile.
template <class E> struct ArrayKind;
template <> struct ArrayKind<uint32_t> {
    static const uint32_t bits = nv::FIELD_U32_ARRAY;
    static const vector<uint32_t>& read(const nv::message& m, uint32_t k) { return m.u32Array(k); }
    static void write(nv::message& m, uint32_t k, const vector<uint32_t>& v) { m.setU32Array(k, v); }
};
template <> struct ArrayKind<uint64_t> {
    static const uint32_t bits = nv::FIELD_U64_ARRAY;
    static const vector<uint64_t>& read(const nv::message& m, uint32_t k) { return m.u64Array(k); }
    static void write(nv::message& m, uint32_t k, const vector<uint64_t>& v) { m.setU64Array(k, v); }
};
template <> struct ArrayKind<string> {
    static const uint32_t bits = nv::FIELD_STRING_ARRAY;
    static const vector<string>& read(const nv::message& m, uint32_t k) { return m.stringArray(k); }
    static void write(nv::message& m, uint32_t k, const vector<string>& v) { m.setStringArray(k, v); }
};
template <> struct ArrayKind<nv::addr6> {
    static const uint32_t bits = nv::FIELD_ADDR6_ARRAY;
    static const vector<nv::addr6>& read(const nv::message& m, uint32_t k) { return m.addr6Array(k); }
    static void write(nv::message& m, uint32_t k, const vector<nv::addr6>& v) { m.setAddr6Array(k, v); }
};
template <> struct ArrayKind<vector<unsigned char>> {
    static const uint32_t bits = nv::FIELD_RAW_ARRAY;
    static const vector<vector<unsigned char>>& read(const nv::message& m, uint32_t k) { return m.rawArray(k); }
    static void write(nv::message& m, uint32_t k, const vector<vector<unsigned char>>& v) { m.setRawArray(k, v); }
};

// A vector copied to and from one array field. With an enable flag, a false
// flag empties the member and packing writes (member not empty). With
// emptyIsUnset, an empty member travels as "unset" and an absent array
// empties the member.
template <class E> class ArrayField : public MemberField<vector<E>> {
public:
    ArrayField(const member& m, uint32_t id, uint32_t enable, bool emptyIsUnset)
        : MemberField<vector<E>>(m, id), enable(enable), emptyIsUnset(emptyIsUnset)
    {
    }
    void unpack(const nv::message& msg, void* object) override
    {
        vector<E>& value = this->at(object);
        // A missing flag counts as true, so only an explicit false overrides the array. With {4,5}
        // in the message, flag false gives an empty member, while flag true or missing gives
        // {4,5}. With neither flag nor array, the member keeps its old value unless emptyIsUnset
        // is set.
        if (enable != NO_FIELD && !msg.getBool(enableKey(), true))
            value.clear();
        else if (msg.hasArray(key()))
            value = ArrayKind<E>::read(msg, key());
        else if (emptyIsUnset)
            value.clear();
    }
    void pack(nv::message& msg, const void* object) override
    {
        const vector<E>& value = this->at(object);
        // The array is removed before its key is listed as unset, so the message does not carry
        // old values beside the unset mark.
        if (emptyIsUnset && value.empty()) {
            msg.removeArray(key());
            listUnset(msg, key());
        } else {
            // Without emptyIsUnset an empty member is written as an empty array, which unpack()
            // can tell from a missing one.
            ArrayKind<E>::write(msg, key(), value);
        }
        // The flag is worked out from the member, not stored: {} sends false and {7} sends true,
        // and unpack() turns either back into the same list.
        if (enable != NO_FIELD)
            msg.setBool(enableKey(), !value.empty());
    }
    bool has(const nv::message& msg) override
    {
        // The flag alone is enough, because a false flag without an array still says that the list
        // is empty.
        return (enable != NO_FIELD && msg.hasBool(enableKey())) || msg.hasArray(key());
    }
    void unset(nv::message& msg) override { unsetField(msg, key()); }

private:
    // The base class depends on E, so its members are found only through this->; a plain id would
    // not name the inherited one.
    uint32_t key() const { return fieldKey(this->id, ArrayKind<E>::bits); }
    uint32_t enableKey() const { return fieldKey(enable, nv::FIELD_BOOL); }
    uint32_t enable;
    bool emptyIsUnset;
};

// A u32 vector of 0/1 values carried as a bool array.
class BoolArrayField : public MemberField<vector<uint32_t>> {
public:
    BoolArrayField(const member& m, uint32_t id) : MemberField(m, id) {}
    void unpack(const nv::message& msg, void* object) override
    {
        // A missing array leaves the member alone; an empty one clears it.
        if (!msg.hasArray(key()))
            return;
        const vector<bool>& bits = msg.boolArray(key());
        vector<uint32_t>& value = at(object);
        // add() appends, so the old values must go first.
        value.clear();
        value.reserve(bits.size());
        for (uint32_t i = 0; i < bits.size(); ++i)
            value.add(bits[i] ? 1 : 0);
    }
    void pack(nv::message& msg, const void* object) override
    {
        const vector<uint32_t>& value = at(object);
        // The message's own array is filled in place, so bits from an earlier pack must be cleared
        // first.
        vector<bool>& bits = msg.mutableBoolArray(key());
        bits.clear();
        // Any value but 0 becomes true: {0,1,7} is sent as false, true, true and comes back as
        // {0,1,1}.
        for (uint32_t i = 0; i < value.size(); ++i)
            bits.add(value[i] != 0);
    }
    bool has(const nv::message& msg) override { return msg.hasArray(key()); }
    void unset(nv::message& msg) override { unsetField(msg, key()); }

private:
    uint32_t key() const { return fieldKey(id, nv::FIELD_BOOL_ARRAY); }
};

} // namespace

// An enable id of NO_FIELD means no flag is read or written. The member is checked first, because
// the field will treat the bytes at its offset as a vector.
IField* fldArray(const member& m, nv::u32_array_id id, nv::bool_id enable, bool emptyIsUnset)
{
    requireMember(m, sizeof(vector<uint32_t>), &mbr_type_Array, __LINE__);
    return new ArrayField<uint32_t>(m, id.number, enable.number, emptyIsUnset);
}

IField* fldStringArray(const member& m, nv::string_array_id id, nv::bool_id enable, bool emptyIsUnset)
{
    requireMember(m, sizeof(vector<string>), nullptr, __LINE__);
    return new ArrayField<string>(m, id.number, enable.number, emptyIsUnset);
}

// The check asks for a u32 vector although the message holds bools, since the conversion happens
// in the field.
IField* fldBoolArray(const member& m, nv::bool_array_id id)
{
    requireMember(m, sizeof(vector<uint32_t>), &mbr_type_Array, __LINE__);
    return new BoolArrayField(m, id.number);
}

// With no flag and emptyIsUnset false, only an array in the message changes the member, and an
// empty member is still sent.
IField* fldBigArray(const member& m, nv::u64_array_id id)
{
    requireMember(m, sizeof(vector<uint64_t>), &mbr_type_BigArray, __LINE__);
    return new ArrayField<uint64_t>(m, id.number, NO_FIELD, false);
}

IField* fldRawArray(const member& m, nv::raw_array_id id)
{
    requireMember(m, sizeof(vector<vector<unsigned char>>), nullptr, __LINE__);
    return new ArrayField<vector<unsigned char>>(m, id.number, NO_FIELD, false);
}

IField* fldAddr6Array(const member& m, nv::addr6_array_id id)
{
    requireMember(m, sizeof(vector<nv::addr6>), nullptr, __LINE__);
    return new ArrayField<nv::addr6>(m, id.number, NO_FIELD, false);
}
