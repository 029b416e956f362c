/*
 * Keeps the registered listeners in one list and hands a fired event to each of them in turn. The
 * list holds a counted reference per registration, taken when a listener is added and given back
 * on removal or when the source is destroyed.
 */
#include "kwt/model/event_source.h"

#include "foundation/event.h"
#include "foundation/vector.h"

namespace {

class ListenerList : public EventSource {
public:
    ~ListenerList() override;
    void addListener(EventListener* listener) override;
    void removeListener(EventListener* listener) override;
    void fire(IEvent* event) override;
    unsigned int size() override { return listeners.size(); }

private:
    vector<EventListener*> listeners;
};

ListenerList::~ListenerList()
{
    for (EventListener* l : listeners)
        if (l)
            l->release();
}

void ListenerList::addListener(EventListener* listener)
{
    if (listener)
        listener->addRef();
    listeners.add(listener);
}

void ListenerList::removeListener(EventListener* listener)
{
    // Only the first match goes, so a listener added twice needs two removals.
    for (uint32_t i = 0; i < listeners.size(); ++i) {
        if (listeners[i] == listener) {
            listeners.erase(listeners.begin() + i);
            if (listener)
                listener->release();
            return;
        }
    }
}

void ListenerList::fire(IEvent* event)
{
    // Keeps the event alive until the loop ends, whatever the listeners release meanwhile.
    Reference<IEvent> hold(event);
    // The count is read again on every step: listeners added while firing
    // are called too, and a removal shifts the later entries down.
    for (uint32_t i = 0; i < listeners.size(); ++i) {
        // A listener may remove itself inside onEvent; this reference keeps it alive until the
        // call returns.
        Reference<EventListener> listener(listeners[i]);
        if (listener)
            listener->onEvent(event);
    }
}

} // namespace

EventSource* createEventSource() { return new ListenerList(); }
