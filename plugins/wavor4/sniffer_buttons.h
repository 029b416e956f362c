#pragma once
// The two buttons of the sniffer's window: "Settings" opens the capture
// settings (the device's one object at 88, 9) in their own form, and
// "Packets" opens the table of captured packets through the run's one
// packets producer.
#include "plugins/host/quenlib.h"

PLUGIN_BEGIN

void openSnifferSettings(void* action);
void openSniffedPackets(void* action);

PLUGIN_END
