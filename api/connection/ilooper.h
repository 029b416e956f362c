#pragma once
// The process-wide router between local handlers and the device.
#include <stdint.h>

#include "foundation/base.h"
#include "foundation/message.h"
#include "foundation/type_ids.h"

class EventListener;
class IHandler;
class IProxy;

class ILooper : public virtual IBase {
public:
    enum : unsigned int { CLASS_ID = TYPE_ID_LOOPER };

    virtual ~ILooper() {}
    // The session proxy, made on first use; null while none can be made.
    virtual IProxy* getProxy() = 0;
    virtual void setProxy(IProxy* proxy) = 0;
    virtual void registerHandler(IHandler* handler) = 0;
    virtual void unregisterHandler(IHandler* handler) = 0;
    // target 0 is this client; any other target is a handler of the device.
    virtual void send(uint32_t target, nv::message& msg) = 0;
    // A message from the device.
    virtual void receive(nv::message& msg) = 0;
};

// The singleton, made on first call; not counted for the caller.
ILooper* getLooper();
void destroyLooper();
// The handler most of the program talks to the device through; not counted.
IHandler* getGlobalHandler();
// Listeners that hear every message reaching the global handler.
void addGlobalListener(EventListener* listener);
