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

// The message a reply listener is given; an empty one for no event (a
// request the handler answered without a reply).
nv::message messageOf(IEvent* event);

// Makes the event, holds it for the call and delivers it.
void deliverMessage(EventListener* listener, const nv::message& msg);
