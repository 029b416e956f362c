#pragma once
// What a timer's listener receives: the cookie given when it was started.
#include "foundation/event.h"

class TimerEvent : public IEvent {
public:
    explicit TimerEvent(void* c) : cookie(c) {}
    virtual void* getCookie() { return cookie; }

private:
    void* cookie;
};
