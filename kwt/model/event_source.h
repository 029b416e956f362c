#pragma once
// Fans one event out to many listeners, in the order they were added. It is
// a change notifier (IListener): its add and remove are that interface's two
// operations.
#include "foundation/listener.h"

class IEvent;
class EventListener;

class EventSource : public IListener {
public:
    virtual void fire(IEvent* event) = 0;
    virtual unsigned int size() = 0;
    void* cast(unsigned int id) override { return id == IListener::TYPE_ID ? static_cast<IListener*>(this) : nullptr; }
};

EventSource* createEventSource();
