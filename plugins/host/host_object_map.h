#pragma once
// The object family's containers: the objects of a device map as the host
// keeps them (a type's container, or the map registered at a device path),
// and a reference to a map by a two-number path that resolves on first use.
//
// Fixed here where the host's documentation leaves it open: the table order after the
// destructors follows the order the host's documentation lists the operations in; object
// creation takes a record and an id, as the copy actions use it.
#include "plugins/common/message.h"
#include "plugins/common/vector.h"
#include "plugins/host/host_objects.h"

PLUGIN_BEGIN

// An object with the key the container keeps it under (a row's place).
struct KeyedObject {
    unsigned int key;
    IObject* object;
};

class IObjectMap : public virtual IBase {
public:
    ~IObjectMap() override {}
    // Change events and notifications of the map's objects.
    virtual void addListener(EventListener* listener) = 0;
    virtual void removeListener(EventListener* listener) = 0;
    virtual void start() = 0;
    virtual void stop() = 0;
    // Fetches the objects again every period (0: never); the option is the
    // host's.
    virtual void setPollInterval(unsigned int milliseconds, unsigned int option) = 0;
    // A field of the map's requests set to a value.
    virtual void setRequestField(unsigned int key, unsigned int value) = 0;
    virtual void clear() = 0;
    // Null when the map holds no object with the id.
    virtual IObject* findObject(unsigned int id) = 0;
    // The ids of all objects in order.
    virtual vector<unsigned int> ids() = 0;
    // A new object of the map's type from a record; 0xFFFFFFFF: no id yet.
    // The map does not keep it: the caller holds the reference it adds.
    virtual IObject* createObject(const nv::message& record, unsigned int id) = 0;
    // Add-or-set: the object goes to the device (flags 0: a new object).
    virtual void add(IObject* object, unsigned int flags) = 0;
    // A container's rows kept by key: one more, or all of them anew (the
    // container takes its own references).
    virtual void addUnder(unsigned int key, IObject* object) = 0;
    virtual void replace(const vector<KeyedObject>& rows) = 0;
};

// The map registered at a device path (ended by HOST_PATH_END), or null.
QUENLIB_API IObjectMap* getObjectMap(const unsigned int* path);

class ObjectMapRef {
public:
    QUENLIB_API ObjectMapRef(unsigned int first, unsigned int second);
    // Resolved on the first call and kept (null while no map is there).
    QUENLIB_API IObjectMap* getObjectMap();

private:
    unsigned int path[3];
    IObjectMap* map;
};

PLUGIN_END
