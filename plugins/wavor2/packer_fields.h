#pragma once
// Adds one record's members to its packer, each with its device field, as
// read-write fields or, for records the device only reports, read-only
// ones; the resetting forms set a member that a reply leaves out to its
// default.
#include "plugins/host_older/quenlib_older.h"

WAVOR2_BEGIN

template <class O> class PackerFields {
public:
    PackerFields(O* object, IPacker* packer, bool readOnly) : object(object), packer(packer), readOnly(readOnly) {}

    void number(unsigned int* place, unsigned int id, unsigned int factor = 1)
    {
        add(fldNumber(memberOf(object, place, mbr_type_generic(4)), id, factor));
    }
    void resetNumber(unsigned int* place, unsigned int id, unsigned int def = 0)
    {
        add(fldRstNumber(memberOf(object, place, mbr_type_generic(4)), id, def));
    }
    void flag(unsigned char* place, unsigned int id) { add(fldBool(memberOf(object, place, mbr_type_generic(1)), id)); }
    void resetFlag(unsigned char* place, unsigned int id)
    {
        add(fldRstBool(memberOf(object, place, mbr_type_generic(1)), id));
    }
    void text(string* place, unsigned int id) { add(fldString(memberOf(object, place, mbr_type_string()), id)); }
    void resetText(string* place, unsigned int id)
    {
        add(fldRstString(memberOf(object, place, mbr_type_string()), id));
    }
    void raw(byte_vector* place, unsigned int id) { add(fldRaw(memberOf(object, place, mbr_type_Raw()), id)); }
    void resetRaw(byte_vector* place, unsigned int id) { add(fldRstRaw(memberOf(object, place, mbr_type_Raw()), id)); }
    void array(vector<unsigned int>* place, unsigned int id)
    {
        add(fldArray(memberOf(object, place, mbr_type_Array()), id));
    }
    // A pair's second number has no field when secondId is 0xFFFFFFFF.
    void pair(unsigned int* place, unsigned int id, unsigned int secondId = 0xFFFFFFFFu)
    {
        add(fldNumberPair(memberOf(object, place, mbr_type_NumberPair()), id, secondId));
    }
    void big(unsigned long long* place, unsigned int id)
    {
        add(fldBigNumber(memberOf(object, place, mbr_type_generic(8)), id));
    }
    void add(IFieldPacker* field)
    {
        if (readOnly)
            packer->addReadOnlyField(field, ROLE_ORDINARY);
        else
            packer->addField(field, ROLE_ORDINARY);
    }

private:
    O* object;
    IPacker* packer;
    bool readOnly;
};

WAVOR2_END
