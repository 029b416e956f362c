#pragma once
// The session proxy: carries messages between the looper and the device.
#include <stdint.h>

#include "foundation/base.h"
#include "foundation/message.h"
#include "foundation/string.h"

class EventListener;

class IProxy : public virtual IBase {
public:
    // A message for the device, from the looper.
    virtual void send(nv::message& msg) = 0;
    // The state a child process needs to take the session over.
    virtual nv::message saveState() = 0;
    virtual void loadState(const nv::message& state) = 0;
    // The overlay-network peer id; 0xFFFFFFFF = none.
    virtual uint32_t getPeerId() = 0;
    virtual void setPeerId(uint32_t id) = 0;
    virtual void start(const string& user, const string& password, EventListener* loginListener) = 0;
    virtual ~IProxy() {}
};
