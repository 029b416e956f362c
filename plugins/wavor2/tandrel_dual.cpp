/*
 * Sets the defaults of a link and its status record and describes their fields to the host through
 * packers. Each class builds its packer on the first getPacker call and keeps it in a module
 * reference, so later objects get the same one. The numeric ids tie members to fields and need not
 * follow member order.
 */
#include "plugins/wavor2/tandrel_dual.h"

#include "plugins/wavor2/module.h"
#include "plugins/wavor2/wireless_icons.h"

WAVOR2_BEGIN

namespace {
ModuleRef<IPacker> linkPacker;
ModuleRef<IPacker> statusPacker;
} // namespace

// macAddress starts as six zero bytes, while remoteMac starts empty.
TandrelDualInterface::TandrelDualInterface()
    : macAddress(6, 0), arp(1), txRadio(0), rxRadio(0), txBand(1), txFrequency(5180), rxBand(1), rxFrequency(5180),
      framerPolicy(0), framerLimit(4000)
{
    typeNumber = 38;
    typeText = "Tandrel Dual";
    mtu = 1500;
    flagBytes[0] = 1;
    // Rates B sets bits 0 to 3 and Rates A/G bits 8 to 15, the numbers the window's rate lists
    // use. The second word of each pair starts as the complement of the first.
    ratesB[0] = 0xF;
    ratesB[1] = 0xFFFFFFF0u;
    ratesAG[0] = 0xFF00;
    ratesAG[1] = 0xFFFF00FFu;
}

IObject* createTandrelDualInterface(const nv::message&) { return new TandrelDualInterface; }

IPacker* TandrelDualInterface::getPacker()
{
    if (linkPacker.get())
        return linkPacker.get();
    IPacker* p = createPacker();
    // Stored before the fields are added, so the early return above serves every later call and
    // the fields are added just once.
    linkPacker.set(p);
    addInterfaceFields(p);
    auto number = [&](unsigned int* place, unsigned int id) {
        p->addField(fldNumber(memberOf(this, place, mbr_type_generic(4)), id), ROLE_ORDINARY);
    };
    // place is the first of two adjacent words, so a pair must be given a two-element array such
    // as ratesB.
    auto pair = [&](unsigned int* place, unsigned int id) {
        p->addField(fldNumberPair(memberOf(this, place, mbr_type_NumberPair()), id, 0xFFFFFFFFu), ROLE_ORDINARY);
    };
    p->addReadOnlyField(fldRaw(memberOf(this, &macAddress, mbr_type_Raw()), 0x3e9), ROLE_ORDINARY);
    number(&arp, 0x3ea);
    number(&txRadio, 0x7d1);
    number(&rxRadio, 0x7d2);
    p->addField(fldRaw(memberOf(this, &remoteMac, mbr_type_Raw()), 0x7d7), ROLE_ORDINARY);
    number(&txBand, 0x7d3);
    number(&txFrequency, 0x7d4);
    number(&rxBand, 0x7d5);
    number(&rxFrequency, 0x7d6);
    pair(ratesB, 0x7dc);
    pair(ratesAG, 0x7db);
    number(&framerPolicy, 0x7d9);
    number(&framerLimit, 0x7da);
    return p;
}

IIcon* TandrelDualInterface::getIcon() { return wirelessIcon(ICON_INTERFACE); }

TandrelDualStatus::TandrelDualStatus() : rxSignalStrength(0), txSignalStrength(0), rxRate(0), txRate(0), connected(0) {}

IPacker* TandrelDualStatus::getPacker()
{
    if (statusPacker.get())
        return statusPacker.get();
    IPacker* p = createPacker();
    statusPacker.set(p);
    // All status fields are read-only: the record reports the link's state and is not edited.
    auto number = [&](unsigned int* place, unsigned int id) {
        p->addReadOnlyField(fldRstNumber(memberOf(this, place, mbr_type_generic(4)), id), ROLE_ORDINARY);
    };
    // Ids 1 and 5 are the signal strengths, 2 and 3 the rates and 4 the connected flag.
    number(&rxSignalStrength, 1);
    number(&txSignalStrength, 5);
    number(&rxRate, 2);
    number(&txRate, 3);
    p->addReadOnlyField(fldRstBool(memberOf(this, &connected, mbr_type_generic(1)), 4), ROLE_ORDINARY);
    return p;
}

WAVOR2_END
