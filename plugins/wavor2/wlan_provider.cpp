/*
 * Answers the host's request for a tool window's producer by name. The name "packs" is answered at
 * once from a module-wide reference; any other name starts a lookup of the interface with the
 * given id, and a counted ToolProducerLookup carries the name and the consumer until the object
 * arrives.
 */
#include "plugins/wavor2/wlan_provider.h"

#include <string.h>

#include "plugins/wavor2/module.h"
#include "plugins/wavor2/tool_producers.h"

WAVOR2_BEGIN

namespace {
ModuleRef<PacketsWindowProducer> packetsProducer;
} // namespace

void setCurrentPacketsProducer(PacketsWindowProducer* producer) { packetsProducer.set(producer); }

PacketsWindowProducer* currentPacketsProducer() { return packetsProducer.get(); }

void WlanWindowProvider::provide(const char* name, unsigned int id, IObjectConsumer* consumer)
{
    if (!consumer)
        return;
    if (name && strcmp(name, "packs") == 0) {
        consumer->consume(currentPacketsProducer());
        return;
    }
    // The lookup starts with a count of 0, so it is held here across lookupObject; otherwise a
    // release during the call could delete it too early.
    ToolProducerLookup* lookup = new ToolProducerLookup(name, consumer);
    lookup->acquire();
    vector<unsigned int> interfaces;
    interfaces.push_back(20);
    interfaces.push_back(0);
    lookupObject(packArray16(interfaces), string(), id, lookup);
    lookup->release();
}

ToolProducerLookup::ToolProducerLookup(const char* toolName, IObjectConsumer* held)
    : name(toolName ? toolName : ""), consumer(held), refcnt(0)
{
    if (consumer)
        consumer->acquire();
}

ToolProducerLookup::~ToolProducerLookup()
{
    if (consumer)
        consumer->release();
}

void ToolProducerLookup::consume(IBase* object)
{
    // The host delivers device objects here; none when it found nothing.
    ToolProducer* producer = findToolProducer(static_cast<IObject*>(object), name.c_str());
    // A null producer is passed on as well, so the consumer gets an answer either way.
    if (consumer)
        consumer->consume(producer);
}

WAVOR2_END
