#pragma once
// The probe plug-in: a test plug-in that uses every family of the newer
// host interface once, so that the stand-in host and the harness see each.
#include "plugins/common/plugin_namespace.h"

PLUGIN_BEGIN

// What the library entry does on process attach: keeps the module handle
// and registers the constructor. The DLL's entry calls it; native tests
// call it in its place.
void probeAttach(void* module);

// Objects of the probe alive now (its listener and slot subclass).
int probeLiveObjects();

PLUGIN_END
