#pragma once
// Device objects of the older host: every row, interface and settings
// record is a plug-in class with this 23-operation table, and the host
// builds them through the plug-in's factories. Flags and icons are host
// objects the plug-in only holds.
#include "plugins/host_older/older_base.h"
#include "plugins/wavor2/support/message.h"
#include "plugins/wavor2/support/vector.h"

WAVOR2_BEGIN

class IPacker;

// A row flag (a letter and a text) and an icon: counted host objects.
class IFlag : public IBase {
public:
    virtual char letter() = 0;
    virtual const char* text() = 0;
};

class IIcon : public IBase {
public:
    virtual int number() = 0;
};

struct Color {
    unsigned int rgb;
};

class IObject;

// Told that an object changed (the device sent it anew).
class IObjectListener : public IBase {
public:
    virtual void objectChanged(IObject* object) = 0;
};

// Whoever owns a device object (its map or holder). A subscriber hears
// every change of that one object until it unsubscribes; the owner holds
// the listener meanwhile.
class IObjectOwner : public IBase {
public:
    virtual void subscribe(IObject* object, IObjectListener* listener) = 0;
    // Only the pair subscribed; anything else changes nothing.
    virtual void unsubscribe(IObject* object, IObjectListener* listener) = 0;
};

class IObject : public IBase {
public:
    virtual IBase* createWindow(IBase* parent) = 0;
    virtual IBase* secondWindow() = 0;
    virtual unsigned int getType() = 0;
    virtual unsigned int getSubtype() = 0;
    virtual unsigned int getID() = 0;
    virtual IObjectOwner* getOwner() = 0;
    virtual void setOwner(IObjectOwner* owner) = 0;
    virtual void setID(unsigned int id) = 0;
    virtual bool canClone() = 0;
    virtual bool canRemove() = 0;
    virtual IPacker* getPacker() = 0;
    virtual string toString() = 0;
    virtual string getName() = 0;
    virtual void getFlags(vector<IFlag*>& flags) = 0;
    virtual IIcon* getIcon() = 0;
    virtual Color getColor() = 0;
    virtual unsigned int getParentId() = 0;
};

// Builds a device object from its record as the device sends it.
typedef IObject* (*ObjectFactory)(const nv::message& record);

// The host's answers for what objects leave to it.
QUENLIB_OLDER_API void* castObject(IObject* object, unsigned int id);
QUENLIB_OLDER_API unsigned int getType(IObject* object);
QUENLIB_OLDER_API unsigned int getSubtype(IObject* object);
QUENLIB_OLDER_API Color getColor(IObject* object);
// The system colour with that index (17: grey text).
QUENLIB_OLDER_API void initSysColor(Color& color, int index);

QUENLIB_OLDER_API IFlag* createFlag(char letter, const char* text, Color color, int kind);
// Icon `number` of the module's resources.
QUENLIB_OLDER_API IIcon* loadIcon(void* module, int number);

WAVOR2_END
