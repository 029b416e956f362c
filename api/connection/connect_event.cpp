/*
 * Builds connect events and hands one to a listener within the call; without a listener no event
 * is made.
 */
#include "api/connection/connect_event.h"

IEvent* createConnectEvent(bool success, bool noAnswer) { return new ConnectEvent(success, noAnswer); }

void deliverConnectEvent(EventListener* listener, bool success, bool noAnswer)
{
    if (!listener)
        return;
    Reference<EventListener> hold(listener);
    Reference<IEvent> event(createConnectEvent(success, noAnswer));
    listener->onEvent(event);
}
