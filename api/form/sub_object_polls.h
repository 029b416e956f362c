#pragma once
// The objects a form shows beside its main object (status sub-objects,
// read by holders of their own) and their polls. Each sub-object is read
// at its path with its get command, keyed by the main object's id once the
// main object has one: a new object's sub-objects send nothing until the
// device gives it an id. When the form closes, end() shuts every holder
// down: no timer, reply or notification reaches a closed form.
#include <stdint.h>

#include "foundation/base.h"
#include "foundation/vector.h"

class EventListener;
class IEvent;
class IObject;
class ObjectHolder;

class SubObjectPolls {
public:
    explicit SubObjectPolls(IObject* main);
    ~SubObjectPolls();

    // Starts reading the sub-object, polled every periodMs (0: read once).
    // Answers the holder, or null for a null sub-object or path.
    ObjectHolder* add(IObject* sub, const uint32_t* path, uint32_t getCommand, uint32_t periodMs);
    // The form closed: every holder is shut down and let go.
    void end();

    uint32_t count() const { return holders.size(); }
    ObjectHolder* holder(uint32_t i) { return holders[i].get(); }

private:
    void onMainObjectEvent(IEvent* event);

    Reference<IObject> main;
    vector<Reference<ObjectHolder>> holders;
    Reference<EventListener> addedListener;
};
