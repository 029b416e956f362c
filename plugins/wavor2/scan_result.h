#pragma once
// One network that a scan of a wireless interface found (88, 6): a
// read-only row of the Scan window, with no window of its own.
#include "plugins/wavor2/device_object.h"

WAVOR2_BEGIN

class ScanResult : public DeviceObject {
public:
    ScanResult();
    IPacker* getPacker() override;
    // active, bss, privacy, device network, Tandrel: each when set, always
    // in this order.
    void getFlags(vector<IFlag*>& flags) override;

    byte_vector address;
    string ssid;
    unsigned int band;
    unsigned int frequency;
    unsigned char bss;
    unsigned char privacy;
    // Signed dBm.
    unsigned int signalStrength;
    unsigned char active;
    unsigned char deviceNetwork;
    unsigned char tandrel;
    string radioName;
    string softwareVersion;
};

IObject* createScanResult(const nv::message& record);

WAVOR2_END
