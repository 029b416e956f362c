#pragma once
// Windows that remember their state register an IPersistent; the
// application's save walks them (storeAllSettings) before writing the store.
#include "foundation/base.h"
#include "kwt/persist/settings_message.h"

class IWindow;

class IPersistent {
public:
    virtual void restoreState(IMessage* message) = 0;
    virtual void saveState(IMessage* message, unsigned int level) = 0;

protected:
    ~IPersistent() {}
};

// The object must be a window (type query 1), registered once.
void registerPersistent(IBase* object, IPersistent* persistent);
void unregisterPersistent(IBase* object, IPersistent* persistent);
IPersistent* getPersistent(IWindow* window);

// Calls the visitor for every registered window in address order.
typedef void (*PersistentVisitor)(IWindow* window, IPersistent* persistent, void* context);
void forEachPersistent(PersistentVisitor visitor, void* context);
