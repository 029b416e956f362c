#pragma once
// A card's Sniffer window: the host's action window over the sniffer's
// action (Start and Stop are the host's), its counters shown read-only,
// and the buttons "Save..." (the save doit's form), "Settings..." (the
// device's one sniffer settings form) and "Packets..." (the sniffed
// packets). The window the host gives holds the action; the buttons hold
// the doit they open.
#include "plugins/host_older/quenlib_older.h"

WAVOR2_BEGIN

// Null when the producer has no action or the host makes no window.
IBase* createSnifferWindow(IBase* parent, IObjectAction* action, IDoit* save, IObject* interface);

WAVOR2_END
