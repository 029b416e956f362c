#pragma once
// The listeners of a live enumeration: the first one added and the last one
// removed tell the enumeration to subscribe and unsubscribe where its values
// come from; a reset tells every listener to list the values again.
// Removing from an empty list is the enumeration's own bookkeeping fault
// (an assertion with the enumeration's line).
#include "plugins/common/counted_base.h"
#include "plugins/common/vector.h"
#include "plugins/host/quenlib.h"

PLUGIN_BEGIN

class EnumListeners {
public:
    explicit EnumListeners(int emptyRemovalLine) : emptyRemovalLine(emptyRemovalLine) {}
    // True when this is the first listener.
    bool add(EventListener* listener);
    // True when this was the last listener; a listener not in the list
    // changes nothing.
    bool remove(EventListener* listener);
    // One event ENUM_EVENT_RESET for every value, to every listener.
    void reset();
    bool empty() const { return listeners.empty(); }

private:
    int emptyRemovalLine;
    vector<ref<EventListener>> listeners;
};

PLUGIN_END
