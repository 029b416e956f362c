#pragma once
// What the activity listener receives: a level from 0 (quiet) to 100.
#include <stdint.h>

#include "foundation/event.h"

class IActivityEvent : public IEvent {
public:
    virtual ~IActivityEvent() {}
    virtual uint32_t getLevel() = 0;
};

class ActivityEvent : public IActivityEvent {
public:
    explicit ActivityEvent(uint32_t l) : level(l) {}
    uint32_t getLevel() override { return level; }

    uint32_t level;
};
