#pragma once
// An event that carries one block of bytes: what a terminal sends to the
// device, or what it received.
#include "foundation/event.h"
#include "foundation/string.h"

class TextEvent : public IEvent {
public:
    explicit TextEvent(const string& text) : text(text) {}
    string getText() const { return text; }

private:
    string text;
};
