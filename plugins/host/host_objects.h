#pragma once
// Objects, views, convertors and enumerations the host hands to plug-ins,
// with the members that the interface defines inline (each plug-in carries
// them; wavor4 and pathor2 export some by name, quenlib_api.h).
//
// The table orders below the destructors are fixed here where the host's documentation
// name an operation's place (a convertor's formatting operation is its
// first after the counted base's); the rest follow the order the host's documentation
// list them in.
#include "plugins/common/counted_base.h"
#include "plugins/common/string.h"
#include "plugins/common/vector.h"
#include "plugins/host/quenlib_api.h"

PLUGIN_BEGIN

// Told about an event (a change, an enumeration's reset); the event's kind
// is known from where the listener was given.
class EventListener : public virtual IBase {
public:
    ~EventListener() override {}
    virtual void onEvent(IBase* event) = 0;
};

// A device object as the host keeps it: an id and the owner (its map).
class IObject : public virtual IBase {
public:
    ~IObject() override {}
    PLUGIN_INLINE_W4 virtual unsigned int getID() { return id; }
    PLUGIN_INLINE_W4 virtual void setID(unsigned int newId) { id = newId; }
    PLUGIN_INLINE_W4 virtual IBase* getOwner() { return owner; }
    // The object's record in memory; fields lie at slot member offsets.
    virtual const unsigned char* fields() = 0;
    // The same record for writing: a type's new-object function fills in
    // defaults through it (null where the host allows no writes).
    virtual unsigned char* editableFields() { return nullptr; }
    // The name a user knows the object by (empty for an object without).
    virtual string getName() { return string(); }

protected:
    unsigned int id = 0;
    IBase* owner = nullptr;
};

// Between a value and its text. The operations a convertor of the host
// leaves alone answer as for a value that is always set and never sorts.
class IConvertor : public virtual IBase {
public:
    PLUGIN_INLINE_W4 ~IConvertor() override {}
    // The formatting operation: the value's text.
    virtual string toString(void* value) = 0;
    virtual bool fromString(const string& text, void* value) = 0;
    // Whether the text would parse; the value is not touched.
    virtual bool validate(const string&) { return true; }
    // False while the value is its default.
    virtual bool isSet(void*) { return true; }
    PLUGIN_INLINE_W4 virtual string getTooltip(const string&) { return string(); }
    virtual void resetToDefault(void*) {}
    virtual const char* name() { return ""; }
    virtual int answersZero() { return 0; }
    // True when the first value sorts before the second.
    virtual bool compare(void*, void*) { return false; }
    PLUGIN_INLINE_W4 virtual int getCategory(void*) { return -1; }
    PLUGIN_INLINE_W4 virtual string getCategoryName(void* value) { return toString(value); }
};

class IWindow;

class IView : public virtual IBase {
public:
    PLUGIN_INLINE_W4 ~IView() override {}
    // The view's window (null: the host draws the view itself).
    virtual IWindow* createWindow() { return nullptr; }
    // The value may have changed: show it again.
    virtual void refresh() {}
    PLUGIN_INLINE_W4 virtual void setVisible(bool) {}
    PLUGIN_INLINE_W4 virtual void addValueListener(EventListener*) {}
    PLUGIN_INLINE_W4 virtual void removeValueListener(EventListener*) {}
    PLUGIN_INLINE_W4 virtual void cancelValidation() {}
    PLUGIN_INLINE_W4 virtual bool isValidating(EventListener*) { return false; }
    PLUGIN_INLINE_W4 virtual void* getValue() { return nullptr; }
};

// The values an editor offers and their names. An enumeration whose values
// change answers listenerInterface() with itself and tells its listeners
// with an enumeration event (kind ENUM_EVENT_RESET: list the values again).
class IEnum : public virtual IBase {
public:
    ~IEnum() override {}
    // Replaces out with the values in the order offered.
    virtual void values(vector<unsigned int>& out) = 0;
    // The value's name into out; false when the value has none.
    virtual bool name(unsigned int value, string& out) = 0;
    virtual string description(unsigned int) { return string(); }
    // Null for an enumeration that never changes.
    virtual IEnum* listenerInterface() { return nullptr; }
    virtual void addListener(EventListener*) {}
    virtual void removeListener(EventListener*) {}
};

const unsigned int ENUM_EVENT_RESET = 4;
const unsigned int ENUM_EVENT_EVERY_VALUE = 0xFFFFFFFFu;

class EnumEvent : public IBase {
public:
    unsigned int kind = 0;
    unsigned int value = 0;
    bool flag = false;
};

// A new event (no reference taken yet).
QUENLIB_API EnumEvent* createEnumEvent(unsigned int kind, unsigned int value, bool flag);

// The owner of objects (a map, the holder of a status object) answers
// cast(OBJECT_OWNER) with this interface: a subscribed listener hears every
// change of the object; refresh asks the device for the object again.
const unsigned int OBJECT_OWNER = 111;
class IObjectOwner : public virtual IBase {
public:
    ~IObjectOwner() override {}
    virtual void subscribe(IObject* object, EventListener* listener) = 0;
    virtual void unsubscribe(IObject* object, EventListener* listener) = 0;
    virtual void refresh(IObject* object, unsigned int flags) = 0;
};

// The owner's interface of an object, or null.
inline IObjectOwner* ownerOf(IObject* object)
{
    IBase* owner = object ? object->getOwner() : nullptr;
    return owner ? static_cast<IObjectOwner*>(owner->cast(OBJECT_OWNER)) : nullptr;
}

class AMulti {
public:
    virtual ~AMulti() {}
    PLUGIN_INLINE_W4 virtual IBase* createAccessor() { return nullptr; }
};

PLUGIN_END
