#pragma once
// The event that carries a message to a listener.
#include "foundation/event.h"
#include "foundation/message.h"

class IMessageEvent : public IEvent {
public:
    virtual ~IMessageEvent() {}
    virtual nv::message getMessage() = 0;
};

// A new event holding a copy of the message (count 0).
IEvent* createMessageEvent(const nv::message& msg);

// Makes the event, holds it for the call and delivers it.
void deliverMessage(EventListener* listener, const nv::message& msg);
