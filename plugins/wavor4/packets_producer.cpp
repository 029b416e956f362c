/*
 * Makes one window producer on the first request, keeps it in a file-wide pointer, and hands out
 * that same object until endPacketsProducer clears the pointer.
 */
#include "plugins/wavor4/packets_producer.h"

#include "plugins/wavor4/wavor4.h"

PLUGIN_BEGIN

namespace {

class PacketsProducer : public IWindowProducer {
public:
    // The packets map's own window, made by the host.
    IBase* create() override
    {
        CMap* map = sniffedPacketsMap();
        return map ? map->create() : nullptr;
    }
    string windowType() override { return string("wlan-"); }
    string windowSubtype() override { return string("packs"); }
};

PacketsProducer* producer = nullptr;

} // namespace

IWindowProducer* packetsProducer()
{
    if (!producer) {
        producer = new PacketsProducer;
        // This reference belongs to the file-wide pointer; the release in endPacketsProducer pairs
        // with it.
        producer->addRef();
    }
    return producer;
}

void endPacketsProducer(bool processEnding)
{
    if (producer && !processEnding)
        producer->release();
    producer = nullptr;
}

PLUGIN_END
