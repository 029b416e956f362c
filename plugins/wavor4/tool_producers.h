#pragma once
// The window producers of the interface form's tool buttons, given the
// form's object: type "wlan-", the tool's subtype, and the interface's id,
// so that each interface has its own tool windows. The sniffer's window
// is not built yet: its button makes no producer, and the host opens
// nothing.
#include "plugins/host/host_windows.h"

PLUGIN_BEGIN

IWindowProducer* scanProducer(IObject* object);
IWindowProducer* frequencyUsageProducer(IObject* object);
IWindowProducer* alignmentProducer(IObject* object);
IWindowProducer* snifferProducer(IObject* object);
IWindowProducer* snooperProducer(IObject* object);

PLUGIN_END
