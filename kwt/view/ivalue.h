#pragma once
// A watched value: conditions test it and hear when it changes.
#include "foundation/base.h"

class EventListener;

class IValue : public virtual IBase {
public:
    // The live value that listeners and conditions may test, or null.
    virtual void* getValue() { return nullptr; }
    // Told of every change of the live value, in the order of adding.
    virtual void addValueListener(EventListener*) {}
    virtual void removeValueListener(EventListener*) {}
    virtual ~IValue() {}
};
