/*
 * Describes one sniffed packet as a table row and keeps the map of such rows. The producer's
 * constructor asks the host for a map over PACKETS_PATH, with createSniffedPacket as the maker of
 * new rows, and getPacker says which numbered field belongs to which member. The producer holds
 * the map until its destructor releases it.
 */
#include "plugins/wavor2/sniffed_packets.h"

#include "plugins/wavor2/module.h"
#include "plugins/wavor2/row_flags.h"

WAVOR2_BEGIN

namespace {
ModuleRef<IPacker> packetPacker;
const unsigned int PACKETS_PATH[] = {88, 9, OLDER_PATH_END};
} // namespace

SniffedPacket::SniffedPacket()
    : crcError(0), time(0), interface(0), band(0), frequency(0), rate(0), signalStrength(0), frameType(0)
{
}

// The message is not read here: the row starts zeroed, whatever the message holds.
IObject* createSniffedPacket(const nv::message&) { return new SniffedPacket; }

IPacker* SniffedPacket::getPacker()
{
    if (packetPacker.get())
        return packetPacker.get();
    IPacker* p = createPacker();
    packetPacker.set(p);
    auto number = [&](unsigned int* place, unsigned int id) {
        p->addField(fldNumber(memberOf(this, place, mbr_type_generic(4)), id), ROLE_ORDINARY);
    };
    auto raw = [&](byte_vector* place, unsigned int id) {
        p->addField(fldRaw(memberOf(this, place, mbr_type_Raw()), id), ROLE_ORDINARY);
    };
    p->addField(fldBool(memberOf(this, &crcError, mbr_type_generic(1)), 1), ROLE_ORDINARY);
    number(&time, 11);
    number(&interface, 2);
    number(&band, 4);
    number(&frequency, 3);
    number(&rate, 5);
    number(&signalStrength, 6);
    raw(&destination, 8);
    raw(&source, 7);
    number(&frameType, 9);
    return p;
}

void SniffedPacket::getFlags(vector<IFlag*>& flags)
{
    // A null from rowFlag must not enter the list; flags already in it are kept.
    if (crcError)
        if (IFlag* flag = rowFlag(FLAG_CRC_ERROR))
            flags.push_back(flag);
}

PacketsWindowProducer::PacketsWindowProducer() : map(nullptr), refcnt(0)
{
    // map is already null here, so replaceRef does not meet an unset pointer.
    replaceRef(map, createObjectMap(createSniffedPacket, PACKETS_PATH, false));
    if (map)
        map->setPolling(5000, 0);
}

PacketsWindowProducer::~PacketsWindowProducer()
{
    if (map)
        map->release();
}

WAVOR2_END
