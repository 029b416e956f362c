#pragma once
// The outcome of the secure exchange as the login hears it: whether it
// succeeded, and whether the device failed to answer in time.
#include "foundation/event.h"

class EventListener;

class IConnectEvent : public IEvent {
public:
    virtual ~IConnectEvent() {}
    virtual bool noAnswer() = 0;
    virtual bool succeeded() = 0;
};

class ConnectEvent : public IConnectEvent {
public:
    ConnectEvent(bool success, bool noAnswerFlag) : successFlag(success), noAnswerFlag(noAnswerFlag) {}
    bool noAnswer() override { return noAnswerFlag; }
    bool succeeded() override { return successFlag; }

private:
    unsigned char successFlag;
    unsigned char noAnswerFlag;
};

// A new event (count 0).
IEvent* createConnectEvent(bool success, bool noAnswer);

// Makes the event, holds it and the listener for the call and delivers it.
void deliverConnectEvent(EventListener* listener, bool success, bool noAnswer);
