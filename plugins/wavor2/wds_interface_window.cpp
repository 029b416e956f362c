// The object window of a static WDS link: the host's general tab with the
// link's MAC address and ARP, its master and remote address, and the
// host's traffic tab.
#include "plugins/wavor2/wds_interface.h"

WAVOR2_BEGIN

namespace {
const unsigned int MASTER_FLAG_BIT = 11;
} // namespace

bool canBeMasterInterface(IObject* row) { return row && ((interfaceFlagWord(row) >> MASTER_FLAG_BIT) & 1u); }

IBase* WdsInterface::createWindow(IBase* parent)
{
    if (getID() == 0xFFFFFFFFu)
        name = getUnusedInterfaceName("wds");
    IObjectWindow* w = createObjectWindow(parent, this, true);
    if (!w)
        return nullptr;
    createGeneralTab(w, this, false);
    w->addView("MAC Address", roOptMACAddressView(&macAddress), NO_GROUP);
    w->addView("ARP", enumView(&arp, createArpsEnum()), NO_GROUP);
    w->addTab("WDS");
    w->addView("Master Interface", enumView(&masterInterface, createFilteredInterfaceEnum(canBeMasterInterface)),
               NO_GROUP);
    w->addView("WDS Address", macAddressView(&wdsAddress, false), NO_GROUP);
    createTrafficTab(w, this);
    w->finish();
    return w;
}

WAVOR2_END
