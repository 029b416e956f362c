#pragma once
// Makes the objects of a container from messages: one creator, or a table of
// creators chosen by a u32 type field of the message.
#include <stdint.h>

#include "foundation/base.h"
#include "foundation/message.h"
#include "foundation/string.h"
#include "foundation/vector.h"

class IObject;
class IPacker;

typedef void* (*ObjectCreator)(const nv::message&);

class IObjectFactory : public virtual IBase {
public:
    virtual ~IObjectFactory() {}
    virtual void setCreator(ObjectCreator creator) = 0;
    // The packer of the kind (counted by the caller when kept).
    virtual IPacker* getPacker() = 0;
    // A new object (count 0, no id), or null.
    virtual IObject* create(const nv::message& msg) = 0;
    virtual IObject* createByType(uint64_t typeValue) = 0;
    // A creator for the messages whose type field holds the value; listed
    // kinds are offered to the user by name.
    virtual void addType(uint64_t typeValue, const string& name, ObjectCreator creator, bool listed) = 0;
    struct Listed {
        string name;
        uint64_t typeValue;
    };
    virtual void listTypes(vector<Listed>& kinds) = 0;
};

// typeField 0xFFFFFFFF: always the creator.
IObjectFactory* createFunctionFactory(ObjectCreator creator, uint32_t typeField);
