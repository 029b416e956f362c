#include "plugins/wavor2/tool_producers.h"

#include <string.h>

#include "plugins/wavor2/support/ostream.h"

WAVOR2_BEGIN

namespace {
const char* const NAMES[TOOL_COUNT] = {"scan", "align", "freq", "sniff", "snoop"};
} // namespace

ToolProducer::ToolProducer(ToolKind kind, IObject* interface)
    : kind(kind), interface(interface), startFlag(0), refcnt(0)
{
    if (interface)
        interface->acquire();
}

ToolProducer::~ToolProducer()
{
    if (interface)
        interface->release();
}

void ToolProducer::release()
{
    if (countedRelease(refcnt)) {
        delete this;
        return;
    }
    if (refcnt == 1 && interface) {
        interface->acquire();
        interface->release();
    }
}

IBase* ToolProducer::createWindow(IBase*)
{
    (void)takeStartFlag();
    return nullptr;
}

const char* ToolProducer::getName() { return NAMES[kind]; }

unsigned int ToolProducer::getObjectId() { return interface ? interface->getID() : 0xFFFFFFFFu; }

void ToolProducer::armStartOnOpen()
{
    if (kind == TOOL_SCAN || kind == TOOL_FREQ)
        startFlag = 1;
}

bool ToolProducer::takeStartFlag()
{
    bool armed = startFlag != 0;
    startFlag = 0;
    return armed;
}

ToolProducer* findToolProducer(IObject* interface, const char* name)
{
    ToolProducers* card = interface ? static_cast<ToolProducers*>(interface->cast(TOOL_PRODUCERS_CAST)) : nullptr;
    for (int k = 0; card && name && k < TOOL_COUNT; ++k)
        if (strcmp(name, NAMES[k]) == 0)
            return card->toolProducer(static_cast<ToolKind>(k));
    logStream() << "ERROR: wrong wlan subtype" << endl;
    return nullptr;
}

WAVOR2_END
