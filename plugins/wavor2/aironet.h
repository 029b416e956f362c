#pragma once
// The Aironet PC card: its service (type 5, "Aironet PC"), its interface
// object built from the device's interface record, and its status record.
#include "plugins/wavor2/device_object.h"
#include "plugins/wavor2/service_base.h"

WAVOR2_BEGIN

class AironetService : public ServiceBase {
public:
    const char* getName() override { return "aironet"; }
    void start() override;
};

class AironetInterface : public Interface {
public:
    AironetInterface();
    IPacker* getPacker() override;
    IIcon* getIcon() override;
    IBase* createWindow(IBase* parent) override;

    byte_vector macAddress;
    unsigned int arp;
    string clientName;
    string ssid1, ssid2, ssid3;
    unsigned int mode;
    unsigned int dataRate;
    unsigned int frequency;
    unsigned int modulation;
    unsigned int transmitPower;
    unsigned int longRetryLimit;
    unsigned int shortRetryLimit;
    unsigned int fragmentationThreshold;
    unsigned int receiveAntenna;
    unsigned int transmitAntenna;
    byte_vector accessPoint[4];
    unsigned int beaconPeriod;
    unsigned int rtsThreshold;
    unsigned int joinNet;
    unsigned char worldMode;
};

// Built from the interface record: the type text names the card's make
// and model (strings 2100 and 2101).
IObject* createAironetInterface(const nv::message& record);

class AironetStatus : public DeviceObject {
public:
    AironetStatus();
    IPacker* getPacker() override;

    unsigned int frequency;
    unsigned int dataRate;
    string ssid;
    string accessPointName;
    byte_vector accessPoint;
    unsigned char synchronized;
    unsigned char associated;
    unsigned int signalQuality;
    unsigned int signalStrength;
};

WAVOR2_END
