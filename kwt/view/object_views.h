#pragma once
// The views of one object form, driven as one: loaded, stored and updated
// together, validated before anything is stored (asynchronous validations
// included), and updated when the object changes on the device.
#include <stdint.h>

#include "foundation/base.h"
#include "foundation/string.h"
#include "foundation/vector.h"
#include "kwt/view/iview.h"

class EventListener;
class IEvent;

// Where the set hears of changes to its one object: the object layer's map
// registers a listener per object. The map's change events are enumeration
// events whose type is the change's kind.
class IObjectChanges : public virtual IBase {
public:
    virtual void addObjectListener(IBase* object, EventListener* listener) = 0;
    virtual void removeObjectListener(IBase* object, EventListener* listener) = 0;
};

class IObjectViews : public virtual IBase {
public:
    // Names are not copied: they must outlive the set.
    virtual void add(const char* name, IView* view) = 0;
    // The first view added under the name; a null name is never found.
    virtual IView* find(const char* name) = 0;
    virtual IBase* getObject() = 0;
    // False when an enabled, shown view is invalid; the first such view
    // fills the texts.
    virtual bool validate(string& title, string& text) = 0;
    // True while views of the last validation still validate; the listener
    // is told once when they have all ended.
    virtual bool isValidating(EventListener* listener) = 0;
    virtual void cancelValidation() = 0;
    virtual bool isModified() = 0;
    virtual void load() = 0;
    virtual void store() = 0;
    virtual void update() = 0;
};

// The map's change kind that does not touch the shown values: the object
// went away.
enum : uint32_t { OBJECT_REMOVED_KIND = 2 };

// The set registers with the changes (when given) for the object.
IObjectViews* createObjectViews(IBase* object, IObjectChanges* changes);
