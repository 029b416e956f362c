#pragma once
// The window producers of the interface form's tool buttons, given the
// form's object: type "wlan-", the tool's subtype, and the interface's id,
// so that each interface has its own tool windows. The sniffer's is given
// a use of the sniffer action, whose window the host makes; when the host
// makes no action, there is no producer.
#include "plugins/host/host_windows.h"

PLUGIN_BEGIN

IWindowProducer* scanProducer(IObject* object);
IWindowProducer* frequencyUsageProducer(IObject* object);
IWindowProducer* alignmentProducer(IObject* object);
IWindowProducer* snifferProducer(IObject* object);
IWindowProducer* snooperProducer(IObject* object);

PLUGIN_END
