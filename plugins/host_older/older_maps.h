#pragma once
// Object maps, holders and the interface table of the older host. A map
// keeps the rows of one device path, built by the plug-in's factory; a
// holder keeps one object the plug-in made; the filtered map is a view of
// the host's interface map with a type registry of its own. Each factory
// may answer null (the host has no such map); the plug-in then skips that
// map's setup.
#include "plugins/host_older/older_entry.h"
#include "plugins/host_older/older_enums.h"
#include "plugins/host_older/older_objects.h"

WAVOR2_BEGIN

// Types of one registry: a type number, its name and the factory of its
// objects.
class ITypeRegistry : public IBase {
public:
    virtual void registerType(unsigned int type, const char* name, ObjectFactory factory, bool flag) = 0;
};

class IObjectMap : public IObjectOwner {
public:
    // The map's flag operation and its polling (period in ms, mode).
    virtual void setFlag(unsigned int value) = 0;
    virtual void setPolling(unsigned int periodMs, unsigned int mode) = 0;
    // The registry of the types this map builds (a filtered map's own).
    virtual ITypeRegistry* registry() = 0;
    virtual unsigned int count() = 0;
    virtual IObject* objectAt(unsigned int index) = 0;
    // Reads the rows from the device again.
    virtual void refresh() = 0;
    // The row with that id; null when the map has none.
    virtual IObject* objectById(unsigned int id) = 0;
    // A new row of the map's kind, not yet on the device (count 0); null
    // when the map has no factory.
    virtual IObject* createObject(const nv::message& record) = 0;
    // Adds the new row on the device.
    virtual void addObject(IObject* object, unsigned int flag) = 0;
    // The rows by id, named by their text (count 0); it follows the map.
    virtual IEnum* objectEnum() = 0;
    // The base followed by the first number no row's text has.
    virtual string unusedName(const char* base) = 0;
    // A u32 field every request for the rows carries (a tool's rows ask
    // for one interface by its STD_ID); the same key again replaces it.
    virtual void addRequestField(unsigned int key, unsigned int value) = 0;
    // Drops every row (a tool's rows go at each start).
    virtual void clear() = 0;
};

class IObjectHolder : public IObjectOwner {
public:
    // Reads the object from the device again.
    virtual void refresh() = 0;
    virtual IObject* object() = 0;
    // How the holder fetches: the command (with the host's flag), a u32
    // field every request carries, and the start of its fetching.
    virtual void setCommand(unsigned int command, unsigned int flag) = 0;
    virtual void addRequestField(unsigned int key, unsigned int value) = 0;
    virtual void start(unsigned int mode) = 0;
    // The producer of the held object's window (the holder keeps it, and
    // one for its life, so that the host finds a window it opened through
    // it); null while the holder holds no object.
    virtual IWindowProducer* producer() = 0;
};

typedef bool (*ObjectFilter)(IObject* object);

// path: handler numbers ended by OLDER_PATH_END.
QUENLIB_OLDER_API IObjectMap* createObjectMap(ObjectFactory factory, const unsigned int* path, bool flag);
QUENLIB_OLDER_API IObjectMap* createOrderedObjectMap(ObjectFactory factory, const unsigned int* path, bool flag,
                                                     bool ordered);
QUENLIB_OLDER_API IObjectHolder* createObjectHolder(IObject* object, const unsigned int* path);
// The device's interface table (path 20, 0).
QUENLIB_OLDER_API IObjectMap* getInterfaceMap();
QUENLIB_OLDER_API IObjectMap* createFilteredMap(IObjectMap* source, ObjectFilter filter, ObjectFactory factory,
                                                unsigned int field);
// The rows of both maps in one view, the first's before the second's; the
// view holds both maps. Null when either is missing.
QUENLIB_OLDER_API IObjectMap* createCombinedMap(IObjectMap* first, IObjectMap* second);
QUENLIB_OLDER_API void registerInterfaceType(unsigned int type, const char* name, ObjectFactory factory, bool flag);

WAVOR2_END
