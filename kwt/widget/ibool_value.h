#pragma once
// A widget's boolean value (type id 213): views read the value byte through
// the pointer and hear every change through the listeners.
#include "foundation/base.h"
#include "foundation/type_ids.h"

class EventListener;

class IBoolValue : public virtual IBase {
public:
    enum { TYPE_ID = TYPE_ID_BOOL_VALUE };
    virtual bool* getValuePointer() = 0;
    virtual void addListener(EventListener* listener) = 0;
    virtual void removeListener(EventListener* listener) = 0;
};
