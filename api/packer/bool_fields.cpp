// Packers of 1-byte boolean members. The byte is read as "not 0", so a record
// byte of any value packs as a plain bool.
#include "api/packer/fields.h"
#include "api/packer/member_field.h"
#include "api/packer/shared_field.h"

namespace {

// Comparing with inverted flips the value only when inverted is true, so one class serves both
// senses. Inverted, a received true stores 0, and packing 0 sends true again. A missing field
// leaves the byte alone.
class BoolField : public MemberField<uint8_t> {
public:
    BoolField(const member& m, uint32_t id, bool inverted) : MemberField(m, id), inverted(inverted) {}
    void unpack(const nv::message& msg, void* object) override
    {
        if (msg.hasBool(key()))
            at(object) = msg.getBool(key(), false) != inverted;
    }
    void pack(nv::message& msg, const void* object) override { msg.setBool(key(), (at(object) != 0) != inverted); }
    bool has(const nv::message& msg) override { return msg.hasBool(key()); }
    void unset(nv::message& msg) override { unsetField(msg, key()); }

private:
    uint32_t key() const { return fieldKey(id, nv::FIELD_BOOL); }
    bool inverted;
};

// A bool that the device knows only when true: false travels as "unset".
class OptBoolField : public MemberField<uint8_t> {
public:
    OptBoolField(const member& m, uint32_t id) : MemberField(m, id) {}
    // A missing field means false here, so the byte is overwritten on each unpack, unlike in
    // BoolField.
    void unpack(const nv::message& msg, void* object) override { at(object) = msg.getBool(key(), false); }
    void pack(nv::message& msg, const void* object) override
    {
        if (at(object) != 0)
            msg.setBool(key(), true);
        else
            unset(msg);
    }
    // A field that is present but false counts as absent, in line with pack(), which never sends
    // false.
    bool has(const nv::message& msg) override { return msg.getBool(key(), false); }
    void unset(nv::message& msg) override { unsetField(msg, key()); }

private:
    uint32_t key() const { return fieldKey(id, nv::FIELD_BOOL); }
};

// A bool carried in a u32 field: as 1/0, as one bit of a shared word, or as
// the word's equality with a value.
class U32BoolField : public MemberField<uint8_t> {
public:
    enum Mode { NONZERO, FLAG, INVERTED_FLAG, EQUALS };

    U32BoolField(const member& m, uint32_t id, Mode mode, uint32_t operand)
        : MemberField(m, id), mode(mode), operand(operand)
    {
    }
    void unpack(const nv::message& msg, void* object) override
    {
        if (!msg.hasU32(key()))
            return;
        uint32_t word = msg.getU32(key(), 0);
        switch (mode) {
        case NONZERO: at(object) = word != 0; break;
        // A mask of several bits reads as true when any of them is set: mask 0x6 on word 0x2 gives
        // 1, and packing that sets both bits.
        case FLAG: at(object) = (word & operand) != 0; break;
        case INVERTED_FLAG: at(object) = (word & operand) == 0; break;
        case EQUALS: at(object) = word == operand; break;
        }
    }
    void pack(nv::message& msg, const void* object) override
    {
        bool value = at(object) != 0;
        switch (mode) {
        case NONZERO: msg.setU32(key(), value ? 1 : 0); break;
        // The bit is added to the word already in the message, so fields with the same id can pack
        // one after another: masks 0x1 and 0x4, both true, build 0x1 and then 0x5. Nothing is
        // cleared, so a bit that is already set stays set.
        case FLAG: msg.setU32(key(), msg.getU32(key(), 0) | (value ? operand : 0)); break;
        // Here a false member sets the bits and a true one adds none.
        case INVERTED_FLAG: msg.setU32(key(), msg.getU32(key(), 0) | (value ? 0 : operand)); break;
        // Replaces the whole word. With operand 3, a received 5 stores 0 and goes back as 0, not
        // 5.
        case EQUALS: msg.setU32(key(), value ? operand : 0); break;
        }
    }
    bool has(const nv::message& msg) override { return msg.hasU32(key()); }
    void unset(nv::message& msg) override { unsetField(msg, key()); }

private:
    uint32_t key() const { return fieldKey(id, nv::FIELD_U32); }
    Mode mode;
    uint32_t operand;
};

} // namespace

// The shape carries what sets one plain bool field apart from another: offset, id and member type.
// The other makers here build a new field on each call.
IField* fldBool(const member& m, nv::bool_id id)
{
    requireMember(m, sizeof(bool), nullptr, __LINE__);
    return sharedField<BoolField>(FieldShape{FieldShape::BOOL, m.offset, id.number, 0, m.type}, m, id.number, false);
}

// The id's type picks this overload: the same member travels as 1 or 0 in a u32, and any word but
// 0 reads as true.
IField* fldBool(const member& m, nv::u32_id id)
{
    requireMember(m, sizeof(bool), nullptr, __LINE__);
    return new U32BoolField(m, id.number, U32BoolField::NONZERO, 0);
}

IField* fldInvBool(const member& m, nv::bool_id id)
{
    requireMember(m, sizeof(bool), nullptr, __LINE__);
    return new BoolField(m, id.number, true);
}

IField* fldOptBool(const member& m, nv::bool_id id)
{
    requireMember(m, sizeof(bool), nullptr, __LINE__);
    return new OptBoolField(m, id.number);
}

IField* fldFlag(const member& m, nv::u32_id id, unsigned int mask)
{
    return new U32BoolField(m, id.number, U32BoolField::FLAG, mask);
}

IField* fldInvFlag(const member& m, nv::u32_id id, unsigned int mask)
{
    return new U32BoolField(m, id.number, U32BoolField::INVERTED_FLAG, mask);
}

// The member says whether the word equals value; other words all read as false.
IField* fldEquals(const member& m, nv::u32_id id, unsigned int value)
{
    return new U32BoolField(m, id.number, U32BoolField::EQUALS, value);
}
