#pragma once
// What connection listeners receive: connected (1), or closed or failed (0)
// with the reason; the reason is empty on success and on an orderly close.
#include <stdint.h>

#include "foundation/event.h"
#include "foundation/string.h"

class IConnectionEvent : public IEvent {
public:
    virtual ~IConnectionEvent() {}
    virtual uint32_t getState() = 0;
    virtual string getText() = 0;
};

class ConnectionEvent : public IConnectionEvent {
public:
    ConnectionEvent(uint32_t s, const string& t) : state(s), text(t) {}
    uint32_t getState() override { return state; }
    string getText() override { return text; }

    uint32_t state;
    string text;
};
