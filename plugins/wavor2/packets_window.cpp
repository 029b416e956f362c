// The "Sniffed Wireless Packets" window: one table over the producer's
// packet map, a row per captured frame. A code without a name (a frame
// type 6, 7 or 13 to 25, a rate 4 to 7) shows as the host's enumeration
// column shows unnamed values.
#include "plugins/wavor2/band_names.h"
#include "plugins/wavor2/rate_columns.h"
#include "plugins/wavor2/sniffed_packets.h"

WAVOR2_BEGIN

namespace {
const MapEntry FRAME_TYPES[] = {
    {0, "assoc request"},
    {1, "assoc response"},
    {2, "reassoc request"},
    {3, "reassoc respone"},
    {4, "probe request"},
    {5, "probe response"},
    {8, "beacon"},
    {9, "atim"},
    {10, "disassociation"},
    {11, "authentication"},
    {12, "deauthentication"},
    {26, "ps poll"},
    {27, "rts"},
    {28, "cts"},
    {29, "ack"},
    {30, "cf end"},
    {31, "cf endack"},
    {32, "data"},
    {33, "data cfack"},
    {34, "data cfpoll"},
    {35, "data cfackpoll"},
    {36, "data null"},
    {37, "nondata cfack"},
    {38, "nondata cfpoll"},
    {39, "nondata cfackpoll"},
    {0, nullptr},
};
} // namespace

IBase* PacketsWindowProducer::createWindow(IBase* parent)
{
    ITableWindow* w = createTableWindow(parent, "Sniffed Wireless Packets", false);
    if (!w)
        return nullptr;
    w->setContainer(map);
    const member_type* u32 = mbr_type_generic(4);
    SniffedPacket p;
    w->addColumn(colPostfix(colFixedPoint(memberOf(&p, &p.time, u32), 1000), "s"), "Time", 60);
    w->addColumn(colEnum(memberOf(&p, &p.interface, u32), createInterfaceEnum()), "Interface", 45);
    w->addColumn(colEnum(memberOf(&p, &p.band, u32), createEnum(PLAIN_BAND_NAMES)), "Band", 60);
    w->addColumn(colPostfix(colNumber(memberOf(&p, &p.frequency, u32), 10), "MHz"), "Frequency", 40);
    w->addColumn(colPostfix(colInteger(memberOf(&p, &p.signalStrength, u32)), "dBm"), "Signal Strength", 45);
    w->addColumn(colEnum(memberOf(&p, &p.rate, u32), createEnum(RATE_NAMES)), "Rate", 50);
    w->addColumn(colMACAddress(memberOf(&p, &p.destination, mbr_type_Raw())), "Dst.", 115);
    w->addColumn(colMACAddress(memberOf(&p, &p.source, mbr_type_Raw())), "Src.", 115);
    w->addColumn(colEnum(memberOf(&p, &p.frameType, u32), createEnum(FRAME_TYPES)), "Type", 65);
    return w;
}

WAVOR2_END
