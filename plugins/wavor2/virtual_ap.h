#pragma once
// A virtual access point on a wireless card (interface type 35 with card
// type 0).
#include "plugins/wavor2/wireless_interface_base.h"

WAVOR2_BEGIN

class VirtualApInterface : public WirelessInterfaceBase {
public:
    VirtualApInterface();
    // The access point's form (virtual_ap_window.cpp); a new one is first
    // named from the host's unused "wlan" name.
    IBase* createWindow(IBase* parent) override;
    bool canClone() override { return true; }
    IPacker* getPacker() override;
    IIcon* getIcon() override;
    unsigned int getParentId() override { return masterInterface; }

    unsigned int masterInterface;
    unsigned int maxStationCount;
};

WAVOR2_END
