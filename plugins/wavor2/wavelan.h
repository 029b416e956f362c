#pragma once
// The Wavelan card: its service (type 13, "Wavelan"), its interface object
// and its status record.
#include "plugins/wavor2/device_object.h"
#include "plugins/wavor2/service_base.h"

WAVOR2_BEGIN

class WavelanService : public ServiceBase {
public:
    const char* getName() override { return "wavelan"; }
    void start() override;
};

class WavelanInterface : public Interface {
public:
    WavelanInterface();
    IPacker* getPacker() override;
    IIcon* getIcon() override;
    IBase* createWindow(IBase* parent) override;

    byte_vector macAddress;
    unsigned int arp;
    unsigned int frequency;
    unsigned int dataRate;
    unsigned int mode;
    string ssid;
    string clientName;
    string key[4];
    unsigned int transmitKey;
    unsigned char encrypt;
};

// Does not read the record: the type text is "Wavelan".
IObject* createWavelanInterface(const nv::message& record);

class WavelanStatus : public DeviceObject {
public:
    WavelanStatus();
    IPacker* getPacker() override;

    unsigned int frequency;
    unsigned int dataRate;
    string ssid;
    byte_vector bssid;
    unsigned int signalQuality;
    unsigned int signalStrength;
    unsigned int noiseLevel;
};

WAVOR2_END
