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
#include "plugins/host/quenlib_api.h"

PLUGIN_BEGIN

class EventListener;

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

protected:
    unsigned int id = 0;
    IBase* owner = nullptr;
};

class IConvertor : public virtual IBase {
public:
    PLUGIN_INLINE_W4 ~IConvertor() override {}
    // The formatting operation: the value's text.
    virtual string toString(void* value) = 0;
    virtual bool fromString(const string& text, void* value) = 0;
    PLUGIN_INLINE_W4 virtual string getTooltip(const string&) { return string(); }
    PLUGIN_INLINE_W4 virtual int getCategory(void*) { return -1; }
    PLUGIN_INLINE_W4 virtual string getCategoryName(void* value) { return toString(value); }
};

class IView : public virtual IBase {
public:
    PLUGIN_INLINE_W4 ~IView() override {}
    PLUGIN_INLINE_W4 virtual void setVisible(bool) {}
    PLUGIN_INLINE_W4 virtual void addValueListener(EventListener*) {}
    PLUGIN_INLINE_W4 virtual void removeValueListener(EventListener*) {}
    PLUGIN_INLINE_W4 virtual void cancelValidation() {}
    PLUGIN_INLINE_W4 virtual bool isValidating(EventListener*) { return false; }
    PLUGIN_INLINE_W4 virtual void* getValue() { return nullptr; }
};

class IEnum : public virtual IBase {
public:
    ~IEnum() override {}
    virtual unsigned int count() = 0;
    virtual unsigned int valueAt(unsigned int index) = 0;
    virtual string nameAt(unsigned int index) = 0;
};

class AMulti {
public:
    virtual ~AMulti() {}
    PLUGIN_INLINE_W4 virtual IBase* createAccessor() { return nullptr; }
};

PLUGIN_END
