#pragma once
// What makes a work window: the launcher, a table or an object provider
// hands one to the window manager, which asks it for the window and, to
// find it again next session, for its type, subtype and type id. Device
// objects, services and their types are producers too: there is one class
// of this name in the program.
#include "foundation/base.h"
#include "foundation/string.h"
#include "foundation/type_ids.h"

class IObject;

class IWindowProducer : public virtual IBase {
public:
    enum { TYPE_ID = TYPE_ID_WINDOW_PRODUCER };
    // The window object; it answers cast(TYPE_ID_WINDOW) with its IWindow.
    virtual IBase* createWindow() = 0;
    // The same for a cookie that tells several windows of one producer apart.
    virtual IBase* createWindow(void*) { return nullptr; }
    // The name of the object provider that finds this producer again.
    virtual string getType() { return string(); }
    // The key within that provider.
    virtual string getSubtype() { return string(); }
    // The id the provider needs besides the key.
    virtual unsigned int getTypeId() { return 0xFFFFFFFF; }
};

// An object provider that restores windows answers with a producer in
// place of a device object; the two stand for the same address.
inline IObject* producerAsObject(IWindowProducer* producer) { return reinterpret_cast<IObject*>(producer); }
inline IWindowProducer* objectAsProducer(IObject* object) { return reinterpret_cast<IWindowProducer*>(object); }
