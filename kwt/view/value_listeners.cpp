#include "kwt/view/value_listeners.h"

#include "kwt/model/empty_event.h"

void ValueListeners::remove(EventListener* listener)
{
    for (uint32_t i = 0; i < listeners.size(); ++i) {
        if (listeners[i].get() == listener) {
            listeners.erase(listeners.begin() + i);
            return;
        }
    }
}

void ValueListeners::tell()
{
    if (listeners.empty())
        return;
    Reference<IEvent> event(createEmptyEvent());
    // A copy: a listener may add or remove listeners while it is told.
    vector<Reference<EventListener>> told(listeners);
    for (uint32_t i = 0; i < told.size(); ++i)
        told[i]->onEvent(event.get());
}
