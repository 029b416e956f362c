#pragma once
// Fans one event out to many listeners, in the order they were added.
#include "foundation/base.h"

class IEvent;
class EventListener;

class EventSource : public virtual IBase {
public:
    virtual void add(EventListener* listener) = 0;
    virtual void remove(EventListener* listener) = 0;
    virtual void fire(IEvent* event) = 0;
    virtual unsigned int size() = 0;
};

EventSource* createEventSource();
