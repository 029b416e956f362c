/*
 * Supplies packers for a sniffer's counters and its save request, and a request object that stands
 * for one card. The two packers with fields are built on the first getPacker call from the asking
 * object and then shared through the module references. SnifferRequest holds a reference to its
 * card from construction to destruction, and its own packer stays empty.
 */
#include "plugins/wavor2/sniffer_records.h"

#include "plugins/wavor2/module.h"
#include "plugins/wavor2/packer_fields.h"
#include "plugins/wavor2/wireless_icons.h"

WAVOR2_BEGIN

namespace {
ModuleRef<IPacker> countersPacker;
ModuleRef<IPacker> savePacker;
ModuleRef<IPacker> requestPacker;
} // namespace

SnifferCounters::SnifferCounters()
    : processedPackets(0), fileSize(0), fileSavedPackets(0), fileOverLimitPackets(0), memorySize(0),
      memorySavedPackets(0), memoryOverLimitPackets(0), streamDroppedPackets(0), streamSentPackets(0), fileLimit(0),
      memoryLimit(0)
{
}

IPacker* SnifferCounters::getPacker()
{
    if (countersPacker.get())
        return countersPacker.get();
    IPacker* p = createPacker();
    countersPacker.set(p);
    PackerFields<SnifferCounters> f(this, p, false);
    unsigned int* const counters[] = {&processedPackets,
                                      &fileSize,
                                      &fileSavedPackets,
                                      &fileOverLimitPackets,
                                      &memorySize,
                                      &memorySavedPackets,
                                      &memoryOverLimitPackets,
                                      &streamDroppedPackets,
                                      &streamSentPackets,
                                      &fileLimit,
                                      &memoryLimit};
    // The place in the array decides the field id, index plus one: fileSize at index 1 gets id 2
    // and memoryLimit at index 10 gets id 11. Inserting or moving an entry changes the ids of
    // others.
    for (unsigned int i = 0; i < sizeof counters / sizeof counters[0]; ++i)
        f.number(counters[i], i + 1);
    return p;
}

IPacker* PacketSaveRequest::getPacker()
{
    if (savePacker.get())
        return savePacker.get();
    IPacker* p = createPacker();
    savePacker.set(p);
    PackerFields<PacketSaveRequest> f(this, p, false);
    // The file name has id 6 in SnifferSettings as well.
    f.text(&fileName, 6);
    return p;
}

IIcon* PacketSaveRequest::getIcon() { return wirelessIcon(ICON_TOOL); }

SnifferRequest::SnifferRequest(IObject* interface) : interface(interface)
{
    // The card may be null; otherwise this acquire is paired with the release in the destructor.
    if (interface)
        interface->acquire();
}

SnifferRequest::~SnifferRequest()
{
    if (interface)
        interface->release();
}

IPacker* SnifferRequest::getPacker()
{
    if (!requestPacker.get())
        requestPacker.set(createPacker());
    return requestPacker.get();
}

string SnifferRequest::getName()
{
    string text("Sniffer <");
    // Without a card the name is just "Sniffer <>".
    if (interface)
        text += interface->toString();
    text += ">";
    return text;
}

WAVOR2_END
