#pragma once
// The command ids of a container with whether the container supports each
// and whether the user and the device allow it.
#include <stdint.h>

#include "foundation/base.h"
#include "foundation/vector.h"

class EventListener;

static const uint32_t NO_COMMAND = 0xFFFFFFFFu;
static const uint32_t CMD_CREDIT = 0xfe0017;

struct CommandEntry {
    uint32_t command;
    bool supported;
    bool allowed;
};

class CommandPolicies {
public:
    enum Entry { GET_ALL, GET_ONE, SET, ADD, REMOVE, MOVE, CREDIT, ENTRIES };

    CommandPolicies(bool addRemoveSupported);
    ~CommandPolicies();

    // The command id, supported only when it is a command and the flag is set.
    void setCommand(Entry e, uint32_t command, bool supported);
    // Every supported entry of the command takes the permission; true when
    // some entry has the command.
    bool setPolicy(uint32_t command, bool allowed);
    const CommandEntry& operator[](Entry e) const { return entries[e]; }
    CommandEntry& operator[](Entry e) { return entries[e]; }

    void addListener(EventListener* listener);
    void removeListener(EventListener* listener);
    // Tells every policy listener that the device's policies arrived.
    void announce();

    bool loaded;

private:
    CommandEntry entries[ENTRIES];
    vector<EventListener*> listeners; // counted
};
