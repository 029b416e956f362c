#pragma once
// The plug-in's device objects that do not derive from the host's
// Interface (status and settings records, rows): the counted base and the
// defaults of every operation of the 23-operation table. A class overrides
// what its record needs; getName gives toString's result, which is
// "unknown" unless the class names its objects.
#include "plugins/host_older/quenlib_older.h"

WAVOR2_BEGIN

class DeviceObject : public Counted<IObject> {
public:
    DeviceObject() : id(0), owner(nullptr) {}
    ~DeviceObject() override
    {
        if (owner)
            owner->release();
    }
    void* cast(unsigned int castId) override { return castObject(this, castId); }
    IBase* createWindow(IBase*) override { return nullptr; }
    IBase* secondWindow() override { return nullptr; }
    unsigned int getType() override { return WAVOR2_NS::getType(this); }
    unsigned int getSubtype() override { return WAVOR2_NS::getSubtype(this); }
    unsigned int getID() override { return id; }
    IObjectOwner* getOwner() override { return owner; }
    void setOwner(IObjectOwner* newOwner) override { replaceRef(owner, newOwner); }
    void setID(unsigned int newId) override { id = newId; }
    bool canClone() override { return true; }
    bool canRemove() override { return canClone(); }
    string toString() override { return string("unknown"); }
    string getName() override { return toString(); }
    void getFlags(vector<IFlag*>&) override {}
    IIcon* getIcon() override { return nullptr; }
    Color getColor() override { return WAVOR2_NS::getColor(this); }
    unsigned int getParentId() override { return 0xFFFFFFFFu; }

private:
    unsigned int id;
    IObjectOwner* owner;
};

WAVOR2_END
