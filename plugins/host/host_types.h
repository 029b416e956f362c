#pragma once
// The type family: maps, items, actions and commands that describe device
// objects to the host, built by chained factory calls (each returns the
// type), and the services that group them for the host's menus.
//
// Fixed here where the host's documentation leaves it open: types and services hold no
// state the plug-in reads, so their classes are handles whose members are
// all host functions; a CService built by the plug-in keeps one pointer.
#include "plugins/common/string.h"
#include "plugins/host/host_object_map.h"
#include "plugins/host/host_slots.h"

PLUGIN_BEGIN

class ITablePane;
class IWindow;

// An enumeration of named values that enumeration, set and multi slots take.
class CEnum {
public:
    QUENLIB_API CEnum& add(unsigned int value, const char* name);
};

// A device map's objects filtered by a predicate (for instance the
// interfaces of a kind).
struct mapfilter {
    const unsigned int* path;
    bool (*filter)(IObject* object);
};

QUENLIB_API CEnum& cenum(const unsigned int* path);
// A map of values to names, count entries.
struct enumpair {
    unsigned int value;
    const char* name;
};
QUENLIB_API CEnum& cenum(const enumpair* entries, unsigned int count);
// The device paths of the routing marks in use and of the device's files.
QUENLIB_API const unsigned int* routeMarkPath();
QUENLIB_API const unsigned int* filePath();
// The host's names of the interfaces' ARP modes, ended by null.
extern QUENLIB_API const char* const arpsEnum[];
// The device path of the interface table.
QUENLIB_API const unsigned int* ifacePath();
// The device path of the certificates.
QUENLIB_API const unsigned int* certPath();
// A list of names ended by null: value n is the list's n-th name.
QUENLIB_API CEnum& cenum(const char* const* names);
QUENLIB_API CEnum& cenum(const mapfilter& filter);

// An enumeration extended by a default value and its text.
struct defenum {
    CEnum* enumeration;
    unsigned int defaultValue;
    string text;

    defenum(const mapfilter& filter, unsigned int value, const char* name)
        : enumeration(&cenum(filter)), defaultValue(value), text(name)
    {
    }
    defenum(const unsigned int* path, unsigned int value, const char* name)
        : enumeration(&cenum(path)), defaultValue(value), text(name)
    {
    }
};

QUENLIB_API CEnum& cenum(const defenum& extended);

class CType {
public:
    QUENLIB_API CType& name(const char* text);
    // The type's name, the slot that names its objects, and a third text
    // the tool types pass as none.
    QUENLIB_API CType& name(const char* text, const char* nameSlot, const char* other);
    // The same with the naming slot itself (null: none).
    QUENLIB_API CType& name(const char* text, Slot* nameSlot, const char* other);
    // A function the host calls with each object the user creates, before
    // it is shown (defaults that depend on the moment or are random).
    QUENLIB_API CType& newObject(void (*function)(IObject* object));
    // A property of the type whose effect is the host's (actions set 7, 9
    // and 8, the image reset command 6).
    QUENLIB_API CType& typeProperty(unsigned int value);
    // The icon from the module's own resources (the plug-in's handle).
    QUENLIB_API CType& icon(void* module, int number, unsigned int state = 0);
    QUENLIB_API CType& iconOn(const char* slot);
    QUENLIB_API CType& color(const char* slot, unsigned int rgb);
    QUENLIB_API CType& treeOn(const char* slot);
    QUENLIB_API CType& add(Slot& slot);
    QUENLIB_API CType& add(bool when, Slot& slot);
    QUENLIB_API CType& add(const SlotList& slots);
    QUENLIB_API CType& add(SlotCondition& condition);
    QUENLIB_API Slot* slot(const char* caption);
    QUENLIB_API void addColumns(ITablePane* pane);
    // The finishing operation: called once after the last slot.
    QUENLIB_API CType& finish();
};

class CMap : public CType {
public:
    QUENLIB_API CMap& path(const unsigned int* handlers);
    QUENLIB_API CMap& inherit(const char* name, CType& base);
    QUENLIB_API CMap& generic(const char* name, CType& base);
    // Inherits the map registered under name for objects whose type value
    // is typeValue (0xFFFFFFFF: any).
    QUENLIB_API CMap& inherit(const char* name, unsigned int typeValue);
    // Registers this map under name; the slot's value picks the sub-type.
    QUENLIB_API CMap& generic(const char* name, const char* slot);
    // The two host properties of the interface maps (card maps set 1 and
    // 0; their effect is the host's).
    QUENLIB_API CMap& interfaceMapFlags(unsigned char first, unsigned char second);
    // The host's map flag that the rule lists set (its effect is the
    // host's).
    QUENLIB_API CMap& hostFlag(unsigned char value);
    // The status-list flag of result and registration maps, and the
    // host's flag byte after it.
    QUENLIB_API CMap& statusList(unsigned char nextFlag = 0);
    // The refresh period in ms and the host's setting after it.
    QUENLIB_API CMap& refresh(unsigned int period, unsigned int setting);
    QUENLIB_API IBase* create();
    // The container of the map's objects (a new one each call).
    QUENLIB_API IObjectMap* createContainer();
};

class CItem : public CType {
public:
    QUENLIB_API CItem& path(const unsigned int* handlers);
};

// One use of an action type: the object that holds its request values.
class IObjectAction : public virtual IBase {
public:
    ~IObjectAction() override {}
    virtual IObject* parameters() = 0;
};

class CAction : public CType {
public:
    QUENLIB_API CAction& path(const unsigned int* handlers);
    // How often the running action repeats its command, in ms.
    QUENLIB_API CAction& refresh(unsigned int period);
    // The commands that start the action, repeat while it runs, and stop it.
    QUENLIB_API CAction& commands(unsigned int start, unsigned int repeat, unsigned int stop);
    // The slots added after this show the device's replies; those before
    // it are the request's.
    QUENLIB_API CAction& reply();
    // A new use of the action (null when the host makes none).
    QUENLIB_API IObjectAction* createAction();
    // The host's window that runs the action with its request values.
    QUENLIB_API IWindow* createWindow(IObjectAction* action);
};

class CDoit : public CType {
public:
    QUENLIB_API CDoit& path(const unsigned int* handlers);
};

// Each returns a new type of the host, named.
QUENLIB_API CMap& cmap(const char* name);
QUENLIB_API CItem& citem(const char* name);
QUENLIB_API CAction& caction(const char* name);
QUENLIB_API CDoit& cdoit(const char* name);

class CService {
public:
    QUENLIB_API CService(const char* parent, const char* name, const char* caption, unsigned int order);
    QUENLIB_API CService(const char* name, const char* caption, unsigned int order);
    QUENLIB_API ~CService();
    QUENLIB_API CService& add(CType& type);
    // The object to pass to the service manager.
    QUENLIB_API IBase* service();

private:
    CService(const CService&) = delete;
    CService& operator=(const CService&) = delete;

    IBase* hostService;
};

// A slot named once and found in the first object's type when used.
struct ASlotRef {
    const char* name;
    Slot* slot;

    QUENLIB_API Slot* lookupSlot(IObject* object);
};

class memberTypeHandle;
QUENLIB_API memberTypeHandle* mbr_type_Array();
template <class T> memberTypeHandle* memberType();
template <> inline memberTypeHandle* memberType<class Array>() { return mbr_type_Array(); }

PLUGIN_END
