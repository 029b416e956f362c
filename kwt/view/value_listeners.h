#pragma once
// The listeners of a view's live value, told in the order of adding with a
// payload-free event.
#include "foundation/base.h"
#include "foundation/event.h"
#include "foundation/vector.h"

class ValueListeners {
public:
    void add(EventListener* listener) { listeners.add(Reference<EventListener>(listener)); }
    // Removes the first entry for the listener; nothing when there is none.
    void remove(EventListener* listener);
    void tell();
    bool empty() const { return listeners.empty(); }

private:
    vector<Reference<EventListener>> listeners;
};
