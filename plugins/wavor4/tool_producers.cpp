#include "plugins/wavor4/tool_producers.h"

PLUGIN_BEGIN

IWindowProducer* scanProducer(IObject*) { return nullptr; }
IWindowProducer* frequencyUsageProducer(IObject*) { return nullptr; }
IWindowProducer* alignmentProducer(IObject*) { return nullptr; }
IWindowProducer* snifferProducer(IObject*) { return nullptr; }
IWindowProducer* snooperProducer(IObject*) { return nullptr; }

PLUGIN_END
