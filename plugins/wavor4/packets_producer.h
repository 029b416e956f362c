#pragma once
// The producer of the sniffed packets window ("wlan-", "packs"): one for
// the whole run, made when the sniffer's "Packets" is first pressed. It
// names no interface, so it answers no cast with an id.
#include "plugins/host/quenlib.h"

PLUGIN_BEGIN

IWindowProducer* packetsProducer();

// The library is unloading. While the process goes on (FreeLibrary), the
// producer is released; when the process ends, nothing may call into the
// host any more, so the producer is only dropped.
void endPacketsProducer(bool processEnding);

PLUGIN_END
