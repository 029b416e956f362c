#pragma once
// The list of field packers of one record kind. Fields are reached by a tag
// (a number naming the field's role for its kind); the first entry of a tag
// answers.
#include "api/packer/ifield.h"

// Tags that the object layer looks for in every packer.
enum : unsigned int {
    FIELD_TAG_ENABLED = 1,
    FIELD_TAG_DYNAMIC = 2,
    FIELD_TAG_COMMENT = 4,
    FIELD_TAG_SUBTYPE = 5,
    FIELD_TAG_ABOUT = 6,
    FIELD_TAG_ACTIVE = 7,
};

class IPacker : public virtual IBase {
public:
    virtual ~IPacker() {}
    // Joins the pack and the unpack list.
    virtual void add(IField* field, unsigned int tag) = 0;
    virtual void addUnpackOnly(IField* field, unsigned int tag) = 0;
    virtual void unpack(const nv::message& msg, void* object) = 0;
    virtual void pack(nv::message& msg, const void* object) = 0;
    virtual bool setValue(unsigned int tag, void* object, const void* value) = 0;
    virtual bool getValue(unsigned int tag, const void* object, void* value) = 0;
    virtual bool hasUnpackField(unsigned int tag) = 0;
    virtual bool hasPackField(unsigned int tag) = 0;
};
