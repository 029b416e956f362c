#pragma once
// The rules of the access list (88, 2) and of the connect list (88, 15).
#include "plugins/wavor2/device_object.h"

WAVOR2_BEGIN

class ApAccessRule : public DeviceObject {
public:
    ApAccessRule();
    // The rule's form (access_rules_window.cpp).
    IBase* createWindow(IBase* parent) override;
    IPacker* getPacker() override;
    // "New AP Access Rule" before the device has it, else
    // "AP Access Rule <address>".
    string getName() override;
    IIcon* getIcon() override;

    byte_vector macAddress;
    unsigned int interface;
    unsigned int apTxLimit;
    unsigned int clientTxLimit;
    unsigned char authentication;
    unsigned char forwarding;
    unsigned int privateKeyAlgorithm;
    string privateKey;
    unsigned char enabled;
    string comment;
};

class StationConnectRule : public DeviceObject {
public:
    StationConnectRule();
    IBase* createWindow(IBase* parent) override;
    IPacker* getPacker() override;
    string getName() override;
    IIcon* getIcon() override;

    byte_vector macAddress;
    unsigned int interface;
    unsigned char connect;
    string ssid;
    string areaPrefix;
    unsigned int minimumSignal;
    unsigned int securityProfile;
    unsigned char enabled;
    string comment;
};

IObject* createApAccessRule(const nv::message& record);
IObject* createStationConnectRule(const nv::message& record);

WAVOR2_END
