#pragma once
// The user's answer to a box: 0 for No, 1 for OK, Cancel and Yes, or the
// index of a button the caller added.
#include "foundation/event.h"

class AnswerEvent : public IEvent {
public:
    explicit AnswerEvent(unsigned int value) : value(value) {}
    unsigned int getValue() { return value; }

private:
    unsigned int value;
};
