/*
 * Gives a virtual access point interface its default settings, its icon and its packer. The packer
 * is built at the first request and then shared through virtualApPacker.
 */
#include "plugins/wavor2/virtual_ap.h"

#include "plugins/wavor2/module.h"
#include "plugins/wavor2/wireless_icons.h"

WAVOR2_BEGIN

namespace {
ModuleRef<IPacker> virtualApPacker;
} // namespace

VirtualApInterface::VirtualApInterface() : masterInterface(0), maxStationCount(2007)
{
    typeNumber = 35;
    typeText = "VirtualAP";
    mtu = 1500;
    flagBytes[0] = 1;
    arp = 1;
    defaultAuthenticate = 1;
    defaultForward = 1;
}

IPacker* VirtualApInterface::getPacker()
{
    if (virtualApPacker.get())
        return virtualApPacker.get();
    IPacker* p = createPacker();
    virtualApPacker.set(p);
    // Puts the common wireless fields into the same packer; the two fields added after it are the
    // ones specific to this type.
    addWirelessBaseFields(p, this);
    p->addField(fldNumber(memberOf(this, &masterInterface, mbr_type_generic(4)), 2051), ROLE_ORDINARY);
    p->addField(fldNumber(memberOf(this, &maxStationCount, mbr_type_generic(4)), 2041), ROLE_ORDINARY);
    return p;
}

IIcon* VirtualApInterface::getIcon() { return wirelessIcon(ICON_INTERFACE); }

WAVOR2_END
