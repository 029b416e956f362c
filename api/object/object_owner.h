#pragma once
// The owner of mirrored objects: the first operations of every object
// container. An object points to its owner without a reference.
#include <stdint.h>

#include "foundation/base.h"
#include "foundation/string.h"

class EventListener;
class IObject;

class IObjectOwner : public virtual IBase {
public:
    virtual ~IObjectOwner() {}
    virtual void addListener(IObject* object, EventListener* listener) = 0;
    virtual void removeListener(IObject* object, EventListener* listener) = 0;
    virtual void commitChanges(IObject* object, EventListener* result) = 0;
    virtual void refreshObject(IObject* object, uint32_t flags) = 0;
    virtual bool isReady() = 0;
    virtual bool canChange() = 0;
    virtual string getProviderName() = 0;
    virtual void notifyChanged(IObject* object) = 0;
};
