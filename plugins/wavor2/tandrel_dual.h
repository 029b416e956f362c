#pragma once
// A Tandrel Dual link over two wireless cards (interface type 38,
// "Tandrel Dual"), and its status record.
#include "plugins/wavor2/device_object.h"

WAVOR2_BEGIN

class TandrelDualInterface : public Interface {
public:
    TandrelDualInterface();
    // The link's form (tandrel_dual_window.cpp); a new link is first
    // named from the host's unused "tandrel" name.
    IBase* createWindow(IBase* parent) override;
    bool canClone() override { return true; }
    IPacker* getPacker() override;
    IIcon* getIcon() override;

    byte_vector macAddress;
    unsigned int arp;
    unsigned int txRadio;
    unsigned int rxRadio;
    byte_vector remoteMac;
    unsigned int txBand;
    unsigned int txFrequency;
    unsigned int rxBand;
    unsigned int rxFrequency;
    unsigned int ratesB[2];
    unsigned int ratesAG[2];
    unsigned int framerPolicy;
    unsigned int framerLimit;
};

IObject* createTandrelDualInterface(const nv::message& record);

class TandrelDualStatus : public DeviceObject {
public:
    TandrelDualStatus();
    IPacker* getPacker() override;

    unsigned int rxSignalStrength;
    unsigned int txSignalStrength;
    unsigned int rxRate;
    unsigned int txRate;
    unsigned char connected;
};

WAVOR2_END
