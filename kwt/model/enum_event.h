#pragma once
// A change of an enumeration: its kind, the value concerned (0xFFFFFFFF with
// kind 4 when the whole list changed) and a flag.
#include "foundation/event.h"

class IEnumEvent : public IEvent {
public:
    typedef unsigned int EventType;
    virtual EventType getType() = 0;
    virtual unsigned int getValue() = 0;
    virtual bool getFlag() = 0;
};

IEnumEvent* createEnumEvent(IEnumEvent::EventType type, unsigned int value, bool flag);
