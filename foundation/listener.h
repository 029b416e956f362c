#pragma once
// The change notifier: anything that tells listeners when what it produced
// earlier may have changed. Adding takes a counted reference on the listener;
// removing drops the first entry that is the same listener.
#include "foundation/base.h"
#include "foundation/type_ids.h"

class EventListener;

class IListener : public virtual IBase {
public:
    enum { TYPE_ID = TYPE_ID_LISTENER };
    virtual ~IListener() {}
    virtual void addListener(EventListener* listener) = 0;
    virtual void removeListener(EventListener* listener) = 0;
};
