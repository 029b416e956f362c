#pragma once
// What the wireless card and the virtual access point interfaces share:
// their common settings and the fields every packer of theirs begins with.
#include "plugins/host_older/quenlib_older.h"

WAVOR2_BEGIN

class WirelessInterfaceBase : public Interface {
public:
    WirelessInterfaceBase();

    byte_vector macAddress;
    unsigned int arp;
    string ssid;
    string area;
    unsigned int defaultApTxRate;
    unsigned int defaultClientTxRate;
    unsigned int proprietaryExtensions;
    unsigned char defaultAuthenticate;
    unsigned char defaultForward;
    unsigned char hideSsid;
    unsigned int wdsMode;
    unsigned int wdsDefaultBridge;
    unsigned int wdsDefaultCost;
    unsigned int wdsCostRange[2];
    unsigned char wdsIgnoreSsid;
    unsigned int securityProfile;
};

// The host's generic interface fields, then the shared fields, read-write.
void addWirelessBaseFields(IPacker* packer, WirelessInterfaceBase* object);

WAVOR2_END
