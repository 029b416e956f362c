#pragma once
// What a key binding's listener gets: the command id it was bound with and
// the key code that reached it (without the Ctrl bit).
#include <stdint.h>

#include "foundation/event.h"

class TableKeyEvent : public IEvent {
public:
    TableKeyEvent(uint32_t command, uint32_t key) : command(command), key(key) {}
    virtual uint32_t getCommand() { return command; }
    virtual uint32_t getKey() { return key; }

private:
    uint32_t command;
    uint32_t key;
};
