/*
 * Wraps a message in an event for listeners and unwraps it again.
 */
#include "api/connection/message_event.h"

namespace {

class MessageEvent : public IMessageEvent {
public:
    explicit MessageEvent(const nv::message& m) : msg(m) {}
    nv::message getMessage() override { return msg; }

private:
    nv::message msg;
};

} // namespace

IEvent* createMessageEvent(const nv::message& msg) { return new MessageEvent(msg); }

nv::message messageOf(IEvent* event)
{
    // The cast is unchecked: a non-null event must be an IMessageEvent.
    return event ? static_cast<IMessageEvent*>(event)->getMessage() : nv::message();
}

void deliverMessage(EventListener* listener, const nv::message& msg)
{
    // The reference keeps the new event alive during the call.
    Reference<IEvent> event(createMessageEvent(msg));
    listener->onEvent(event);
}
