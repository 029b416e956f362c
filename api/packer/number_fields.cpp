// Packers of u32, u64 and number-pair members.
#include "api/packer/fields.h"
#include "api/packer/member_field.h"
#include "api/packer/shared_field.h"
#include "foundation/member_access.h"

namespace {

// A u32 scaled by a factor on the wire: the record holds field times factor.
class NumberField : public MemberField<uint32_t> {
public:
    NumberField(const member& m, uint32_t id, uint32_t factor) : MemberField(m, id), factor(factor) {}
    // With factor 1000 a wire value of 5 is stored as 5000; the product wraps modulo 2^32.
    void unpack(const nv::message& msg, void* object) override { unpackU32(msg, key(), factor, at(object)); }
    // Gives the same key, offset and factor that unpack uses, so a caller going through
    // unpackPlain gets the same result without this object. Change the two together.
    PlainUnpack plainUnpack() const override { return PlainUnpack{PlainUnpack::U32, key(), m.offset, factor}; }
    // The division drops the remainder: with factor 1000 a member of 5999 goes out as 5 and would
    // come back as 5000. The factor must not be 0, which the factories see to.
    void pack(nv::message& msg, const void* object) override { msg.setU32(key(), at(object) / factor); }
    bool has(const nv::message& msg) override { return msg.hasU32(key()); }
    void unset(nv::message& msg) override { unsetField(msg, key()); }

private:
    uint32_t key() const { return fieldKey(id, nv::FIELD_U32); }
    uint32_t factor;
};

// Binds a u32 member to a boolean field. Non-zero goes out as true and reading leaves only 0 or 1,
// so a 7 does not survive the round trip.
class NumberBoolField : public MemberField<uint32_t> {
public:
    NumberBoolField(const member& m, uint32_t id) : MemberField(m, id) {}
    // Without the field the member is still brought to 0 or 1: a held 7 becomes 1, a 0 stays 0.
    void unpack(const nv::message& msg, void* object) override
    {
        if (msg.hasBool(key()))
            at(object) = msg.getBool(key(), false) ? 1 : 0;
        else if (at(object) != 0)
            at(object) = 1;
    }
    void pack(nv::message& msg, const void* object) override { msg.setBool(key(), at(object) != 0); }
    bool has(const nv::message& msg) override { return msg.hasBool(key()); }
    void unset(nv::message& msg) override { unsetField(msg, key()); }

private:
    uint32_t key() const { return fieldKey(id, nv::FIELD_BOOL); }
};

class BigNumberField : public MemberField<uint64_t> {
public:
    BigNumberField(const member& m, uint32_t id) : MemberField(m, id) {}
    void unpack(const nv::message& msg, void* object) override { unpackU64(msg, key(), at(object)); }
    // unpackPlain does not read the factor for the U64 kind, so the 1 has no effect.
    PlainUnpack plainUnpack() const override { return PlainUnpack{PlainUnpack::U64, key(), m.offset, 1}; }
    void pack(nv::message& msg, const void* object) override { msg.setU64(key(), at(object)); }
    bool has(const nv::message& msg) override { return msg.hasField(key()); }
    void unset(nv::message& msg) override { unsetField(msg, key()); }

private:
    uint32_t key() const { return fieldKey(id, nv::FIELD_U64); }
};

// A u64 member that travels as the single element of a u64 array field.
class BigNumberInArrayField : public MemberField<uint64_t> {
public:
    BigNumberInArrayField(const member& m, uint32_t id) : MemberField(m, id) {}
    void unpack(const nv::message& msg, void* object) override
    {
        // Element 0 may be read only once the size is known to be above 0; otherwise the member
        // keeps its value. Later elements are ignored.
        if (msg.u64ArraySize(key()) > 0)
            at(object) = msg.u64Array(key())[0];
    }
    void pack(nv::message& msg, const void* object) override
    {
        vector<uint64_t>& array = msg.mutableU64Array(key());
        // The message may already hold elements under this key; clearing first leaves exactly one.
        array.clear();
        array.add(at(object));
    }
    bool has(const nv::message& msg) override { return msg.u64ArraySize(key()) > 0; }
    void unset(nv::message& msg) override { unsetField(msg, key()); }

private:
    uint32_t key() const { return fieldKey(id, nv::FIELD_U64_ARRAY); }
};

// A pair in two u32 fields with an optional enable flag; without a second
// field the second value is the complement of the first (a value and its mask).
class NumberPairField : public MemberField<NumberPair> {
public:
    NumberPairField(const member& m, uint32_t a, uint32_t b, uint32_t enable)
        : MemberField(m, a), second(b), enable(enable)
    {
    }
    void unpack(const nv::message& msg, void* object) override
    {
        NumberPair& pair = at(object);
        // Only a flag that is present and false zeroes the pair, since an absent one reads as
        // true. Returning here also skips the complement below, so a disabled pair is 0 and 0, not
        // 0 and 0xFFFFFFFF.
        if (enable != NO_FIELD && !msg.getBool(fieldKey(enable, nv::FIELD_BOOL), true)) {
            pair.first = pair.second = 0;
            return;
        }
        pair.first = msg.getU32(firstKey(), pair.first);
        // An absent field keeps its half of the pair, but a complement is worked out anew either
        // way: a first value of 0x000000FF gives 0xFFFFFF00.
        if (second != NO_FIELD)
            pair.second = msg.getU32(secondKey(), pair.second);
        else
            pair.second = ~pair.first;
    }
    void pack(nv::message& msg, const void* object) override
    {
        const NumberPair& pair = at(object);
        msg.setU32(firstKey(), pair.first);
        if (second != NO_FIELD)
            msg.setU32(secondKey(), pair.second);
        // The flag is derived from the values: 0 and 0 goes out as false. A first value of 0 with
        // its complement 0xFFFFFFFF still goes out as true.
        if (enable != NO_FIELD)
            msg.setBool(fieldKey(enable, nv::FIELD_BOOL), pair.first != 0 || pair.second != 0);
    }
    bool has(const nv::message& msg) override
    {
        // A pair of two fields counts as present only when both are there; the enable flag has no
        // say.
        return msg.hasU32(firstKey()) && (second == NO_FIELD || msg.hasU32(secondKey()));
    }
    void unset(nv::message& msg) override
    {
        unsetField(msg, firstKey());
        if (second != NO_FIELD)
            unsetField(msg, secondKey());
    }

private:
    uint32_t firstKey() const { return fieldKey(id, nv::FIELD_U32); }
    uint32_t secondKey() const { return fieldKey(second, nv::FIELD_U32); }
    // The first field's id is the base class's id. NO_FIELD has to be tested on these raw ids,
    // because fieldKey keeps only the low 27 bits and the marker would be lost in the key.
    uint32_t second;
    uint32_t enable;
};

// A pair that travels in one u32 array, first value before second.
class NumberPairArrayField : public MemberField<NumberPair> {
public:
    NumberPairArrayField(const member& m, uint32_t id) : MemberField(m, id) {}
    void unpack(const nv::message& msg, void* object) override
    {
        uint32_t n = msg.u32ArraySize(key());
        if (n == 0)
            return;
        const vector<uint32_t>& array = msg.u32Array(key());
        NumberPair& pair = at(object);
        // A lone element fills both halves: [5] gives 5 and 5, [5, 9] gives 5 and 9. Elements
        // after the second are ignored.
        pair.first = pair.second = array[0];
        if (n >= 2)
            pair.second = array[1];
    }
    void pack(nv::message& msg, const void* object) override
    {
        vector<uint32_t>& array = msg.mutableU32Array(key());
        array.clear();
        array.add(at(object).first);
        array.add(at(object).second);
    }
    bool has(const nv::message& msg) override { return msg.hasArray(key()); }
    void unset(nv::message& msg) override { unsetField(msg, key()); }

private:
    uint32_t key() const { return fieldKey(id, nv::FIELD_U32_ARRAY); }
};

} // namespace

IField* fldNumber(const member& m, nv::u32_id id)
{
    requireMember(m, sizeof(uint32_t), nullptr, __LINE__);
    // The shape must name everything that sets one packer apart from another, since an equal shape
    // may be answered with a packer made earlier. The 1 is the factor.
    return sharedField<NumberField>(FieldShape{FieldShape::NUMBER, m.offset, id.number, 1, m.type}, m, id.number, 1u);
}

IField* fldNumber(const member& m, nv::bool_id id)
{
    requireMember(m, sizeof(uint32_t), nullptr, __LINE__);
    return new NumberBoolField(m, id.number);
}

// A factor of 0 (a descriptor's "scale" may say so) means no scaling, so that
// packing never divides by zero.
IField* fldNumber(const member& m, nv::u32_id id, unsigned int factor)
{
    requireMember(m, sizeof(uint32_t), nullptr, __LINE__);
    const uint32_t f = factor == 0 ? 1 : factor;
    // The corrected factor enters the shape, so factors 0 and 1 share packers with the factory
    // that takes none, while any other factor has a shape of its own.
    return sharedField<NumberField>(FieldShape{FieldShape::NUMBER, m.offset, id.number, f, m.type}, m, id.number, f);
}

IField* fldBigNumber(const member& m, nv::u64_id id)
{
    requireMember(m, sizeof(uint64_t), nullptr, __LINE__);
    return sharedField<BigNumberField>(FieldShape{FieldShape::BIG_NUMBER, m.offset, id.number, 0, m.type}, m,
                                       id.number);
}

IField* fldBigNumberInArray(const member& m, nv::u64_array_id id)
{
    requireMember(m, sizeof(uint64_t), nullptr, __LINE__);
    return new BigNumberInArrayField(m, id.number);
}

IField* fldNumberPair(const member& m, nv::u32_id a, nv::u32_id b, nv::bool_id enable)
{
    // The type is checked besides the size, because a different type of equal size would pass the
    // size test alone.
    requireMember(m, sizeof(NumberPair), &mbr_type_NumberPair, __LINE__);
    return new NumberPairField(m, a.number, b.number, enable.number);
}

IField* fldNumberPair(const member& m, nv::u32_array_id id)
{
    requireMember(m, sizeof(NumberPair), &mbr_type_NumberPair, __LINE__);
    return new NumberPairArrayField(m, id.number);
}
