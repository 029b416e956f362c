/*
 * Keeps a reference to each listener and turns changes in the list's length into answers the
 * caller acts on: add reports growth to one entry, and remove reports a match that leaves none.
 */
#include "plugins/wavor4/enum_listeners.h"

#include "plugins/wavor4/wireless_assertion.h"

PLUGIN_BEGIN

bool EnumListeners::add(EventListener* listener)
{
    listeners.push_back(ref<EventListener>(listener));
    return listeners.size() == 1;
}

bool EnumListeners::remove(EventListener* listener)
{
    if (listeners.empty())
        wirelessAssertion(emptyRemovalLine);
    for (uint32_t i = 0; i < listeners.size(); ++i) {
        if (listeners[i].get() != listener)
            continue;
        // Only the first match goes, so a listener added twice needs two removals.
        listeners.erase(listeners.begin() + i);
        return listeners.empty();
    }
    return false;
}

void EnumListeners::reset()
{
    ref<EnumEvent> event(createEnumEvent(ENUM_EVENT_RESET, ENUM_EVENT_EVERY_VALUE, false));
    // A listener may remove itself while it hears the event.
    vector<ref<EventListener>> told(listeners);
    for (uint32_t i = 0; i < told.size(); ++i)
        told[i]->onEvent(event.get());
}

PLUGIN_END
