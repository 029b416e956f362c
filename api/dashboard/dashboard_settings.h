#pragma once
// What the dashboard keeps in the settings store: under "dboard" the ids of
// one message per shown applet, in display order; each message holds the
// applet's registered name under "name" and whatever the applet's window
// saves of its own.
#include <stdint.h>

#include "foundation/string.h"
#include "foundation/vector.h"

class IMessage;
class IPersistent;

struct SavedApplet {
    string name;
    IPersistent* persistent; // the window's own state; null: none
};

// Reuses the ids already saved where it can, registers new messages for
// the others and removes the messages of entries no longer shown.
void saveDashboard(IMessage* message, unsigned int level, const vector<SavedApplet>& shown);

struct RestoredApplet {
    uint32_t registered; // index into the registered names
    IMessage* message;   // the applet's message in the store
};

// The saved applets in display order whose message is still in the store
// and whose name is still registered (the first registered of that name);
// every other entry is skipped.
vector<RestoredApplet> savedApplets(IMessage* message, const vector<string>& registered);
