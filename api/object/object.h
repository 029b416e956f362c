#pragma once
// One device object mirrored in the client: a record with an id (0xFFFFFFFF
// for none), an owner (the container that fetched it, not counted), a link in
// an ordered map's chain, and a packer that moves its values to and from
// device messages. Derived records append their values after these members.
#include <stdint.h>

#include "api/object/object_owner.h"
#include "kwt/winmgr/window_producer.h"
#include "foundation/color.h"
#include "foundation/vector.h"

class CType;
class IFlag;
class IIcon;
class IPacker;

static const uint32_t NO_OBJECT_ID = 0xFFFFFFFFu;

// The defaults' bodies, out of line so that the class's virtual operations
// stay inline and code built with type information can derive from it.
string ownerProviderName(IObject* object);
string packedSubtype(IObject* object);
Color windowTextColor();

class IObject : public IWindowProducer {
public:
    IObject() : owner(nullptr), id(NO_OBJECT_ID), chainLink(nullptr), nextId(NO_OBJECT_ID) {}
    ~IObject() override {}

    void* cast(unsigned int typeId) override
    {
        return typeId == TYPE_ID ? static_cast<IWindowProducer*>(this) : nullptr;
    }
    IBase* createWindow() override { return nullptr; }
    IBase* createWindow(void*) override { return nullptr; }
    // The owner's provider name; only objects with an owner have a type.
    string getType() override { return ownerProviderName(this); }
    // The packer's tag-5 value as four characters; empty without one.
    string getSubtype() override { return packedSubtype(this); }
    unsigned int getTypeId() override { return id; }

    virtual bool canClone() { return true; }
    virtual bool canRemove() { return canClone(); }
    virtual IPacker* getPacker() = 0;
    virtual void setToDefaults() {}
    virtual string toString() { return string("unknown"); }
    virtual string getName() { return toString(); }
    virtual string getAlias() { return string(); }
    virtual uint32_t getFlags(vector<IFlag*>&) { return 0; }
    virtual IIcon* getIcon() { return nullptr; }
    virtual Color getColor() { return windowTextColor(); }
    virtual uint32_t getAttrs() { return 0; }
    virtual uint32_t getParentID() { return NO_OBJECT_ID; }
    virtual CType* getCType() { return nullptr; }

    uint32_t getID() const { return id; }
    bool hasID() const { return id != NO_OBJECT_ID; }
    void setID(uint32_t newId) { id = newId; }
    IObjectOwner* getOwner() const { return owner; }
    void setOwner(IObjectOwner* newOwner) { owner = newOwner; }
    // The object's place in an ordered map's chain; null outside one.
    void* getChainLink() const { return chainLink; }
    void setChainLink(void* link) { chainLink = link; }
    // The id of the object that this one is to precede in an ordered map
    // (0xFFFFFFFF: at the end), kept apart from the chain link.
    uint32_t getNextId() const { return nextId; }
    void setNextId(uint32_t next) { nextId = next; }

private:
    IObjectOwner* owner;
    uint32_t id;
    void* chainLink;
    uint32_t nextId;
};

// Keeps every default and has no packer: the head of an ordered map's chain.
class PlaceholderObject : public IObject {
public:
    IPacker* getPacker() override { return nullptr; }
};
