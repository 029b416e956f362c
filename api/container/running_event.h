#pragma once
// Told to the state listener of an action or a query when it starts or stops
// running.
#include "foundation/event.h"

class RunningEvent : public IEvent {
public:
    explicit RunningEvent(bool r) : isOn(r) {}
    bool running() const { return isOn; }

private:
    bool isOn;
};
