#pragma once
// The older host's packers: how an object's members become fields of a
// device record and back. A `member` is a place in the object (the byte
// offset from the object's start) with one of the host's member types; a
// field packer ties a member to a device field id; a packer holds field
// packers in the order they were added. Fields added with the read-write
// add operation are unpacked and packed; those added with the read-only add
// operation are only unpacked (status values, identities, read-only lists).
//
// Member types and their layouts in the object: generic(n), n bytes of a
// number or flag (1: bool, 4: u32, 8: u64); string, the support library's
// text; Raw, a byte vector; Array, a vector of u32; NumberPair, two u32.
#include "plugins/host_older/older_base.h"
#include "plugins/wavor2/support/message.h"

WAVOR2_BEGIN

struct member_type {
    unsigned int kind;
    unsigned int size;
};

QUENLIB_OLDER_API const member_type* mbr_type_generic(unsigned int size);
QUENLIB_OLDER_API const member_type* mbr_type_string();
QUENLIB_OLDER_API const member_type* mbr_type_Raw();
QUENLIB_OLDER_API const member_type* mbr_type_Array();
QUENLIB_OLDER_API const member_type* mbr_type_NumberPair();

struct member {
    unsigned int offset;
    const member_type* type;
};

// The member at `place` inside `object`.
template <class O, class F> member memberOf(const O* object, const F* place, const member_type* type)
{
    return member{
        static_cast<unsigned int>(reinterpret_cast<const char*>(place) - reinterpret_cast<const char*>(object)), type};
}

// Roles of a packer's fields.
static const unsigned int ROLE_ORDINARY = 0xFFFFFFFFu;
static const unsigned int ROLE_DISABLED = 1; // STD_DISABLED through fldInvBool
static const unsigned int ROLE_COMMENT = 4;  // STD_DESCR

// One field: packing writes the member into the record; unpacking reads it
// back (an absent field keeps the member, or resets it in the fldRst forms).
class IFieldPacker : public IBase {
public:
    virtual void pack(const void* object, nv::message& record) = 0;
    virtual void unpack(const nv::message& record, void* object) = 0;
};

class IPacker : public IBase {
public:
    virtual void addField(IFieldPacker* field, unsigned int role) = 0;
    virtual void addReadOnlyField(IFieldPacker* field, unsigned int role) = 0;
    // The read-write fields into the record.
    virtual void pack(const void* object, nv::message& record) = 0;
    // Every field from the record.
    virtual void unpack(const nv::message& record, void* object) = 0;
};

QUENLIB_OLDER_API IPacker* createPacker();

// Field factories. id is the field's number (namespace and number); the
// factory adds the type bits of its kind. fldNumber's factor scales: the
// member holds the device's value times the factor, and packing divides.
QUENLIB_OLDER_API IFieldPacker* fldNumber(const member& m, unsigned int id, unsigned int factor = 1);
QUENLIB_OLDER_API IFieldPacker* fldBool(const member& m, unsigned int id);
// The member holds the opposite of the device's bool (STD_DISABLED into an
// "enabled" member).
QUENLIB_OLDER_API IFieldPacker* fldInvBool(const member& m, unsigned int id);
QUENLIB_OLDER_API IFieldPacker* fldString(const member& m, unsigned int id);
QUENLIB_OLDER_API IFieldPacker* fldRaw(const member& m, unsigned int id);
QUENLIB_OLDER_API IFieldPacker* fldArray(const member& m, unsigned int id);
// The pair's first number at id, its second at secondId (0xFFFFFFFF: the
// second is not a device field).
QUENLIB_OLDER_API IFieldPacker* fldNumberPair(const member& m, unsigned int id, unsigned int secondId);
QUENLIB_OLDER_API IFieldPacker* fldBigNumber(const member& m, unsigned int id);
// Resetting forms: a field missing from the record resets the member (to
// the default, 0, false or empty).
QUENLIB_OLDER_API IFieldPacker* fldRstNumber(const member& m, unsigned int id, unsigned int def = 0);
QUENLIB_OLDER_API IFieldPacker* fldRstBool(const member& m, unsigned int id);
QUENLIB_OLDER_API IFieldPacker* fldRstString(const member& m, unsigned int id);
QUENLIB_OLDER_API IFieldPacker* fldRstRaw(const member& m, unsigned int id);

WAVOR2_END
