/*
 * Starts the settings that the wireless interface classes share at zero and ties each one to its
 * numbered field in the packer it is given.
 */
#include "plugins/wavor2/wireless_interface_base.h"

WAVOR2_BEGIN

WirelessInterfaceBase::WirelessInterfaceBase()
    : arp(0), defaultApTxRate(0), defaultClientTxRate(0), proprietaryExtensions(0), defaultAuthenticate(0),
      defaultForward(0), hideSsid(0), wdsMode(0), wdsDefaultBridge(0), wdsDefaultCost(0), wdsIgnoreSsid(0),
      securityProfile(0)
{
    wdsCostRange[0] = wdsCostRange[1] = 0;
}

void addWirelessBaseFields(IPacker* p, WirelessInterfaceBase* o)
{
    addInterfaceFields(p);
    auto add = [&](IFieldPacker* f) { p->addField(f, ROLE_ORDINARY); };
    // The parameter types of number and flag guard the declared widths: an unsigned int goes out
    // as 4 bytes, an unsigned char as 1, and a member of the other type does not compile.
    auto number = [&](unsigned int* place, unsigned int id) {
        add(fldNumber(memberOf(o, place, mbr_type_generic(4)), id));
    };
    auto flag = [&](unsigned char* place, unsigned int id) {
        add(fldBool(memberOf(o, place, mbr_type_generic(1)), id));
    };
    add(fldRaw(memberOf(o, &o->macAddress, mbr_type_Raw()), 0x3e9));
    number(&o->arp, 0x3ea);
    add(fldString(memberOf(o, &o->ssid, mbr_type_string()), 0x7d3));
    add(fldString(memberOf(o, &o->area, mbr_type_string()), 0x8b2));
    number(&o->defaultApTxRate, 0x83d);
    number(&o->defaultClientTxRate, 0x83e);
    number(&o->proprietaryExtensions, 0x840);
    flag(&o->defaultAuthenticate, 0x7ee);
    flag(&o->defaultForward, 0x7ef);
    flag(&o->hideSsid, 0x802);
    number(&o->wdsMode, 0x804);
    number(&o->wdsDefaultBridge, 0x805);
    number(&o->wdsDefaultCost, 0x80a);
    // Both elements of the array form one field with two ids, so only the first one's place is
    // given.
    add(fldNumberPair(memberOf(o, o->wdsCostRange, mbr_type_NumberPair()), 0x80b, 0x80c));
    flag(&o->wdsIgnoreSsid, 0x808);
    number(&o->securityProfile, 0x8b1);
}

WAVOR2_END
