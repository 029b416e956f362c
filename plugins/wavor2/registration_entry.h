/*
 * Holds the values of one registered client as plain members that the packer fills and the
 * window's views read in place. A new member therefore needs a start value in the constructor, a
 * field in getPacker and, to be visible, a row in createWindow.
 */
#pragma once
// One row of the registration table (88, 1): read-only, never sent back.
#include "plugins/wavor2/device_object.h"

WAVOR2_BEGIN

class RegistrationEntry : public DeviceObject {
public:
    RegistrationEntry();
    IPacker* getPacker() override;
    // "AP Client <address>".
    string getName() override;
    IIcon* getIcon() override;
    // Every row read-only; the per-rate strengths as a small table.
    IBase* createWindow(IBase* parent) override;

    byte_vector macAddress;
    unsigned int interface;
    string radioName;
    unsigned char accessPoint;
    unsigned char wds;
    unsigned int apTxLimit;
    unsigned int clientTxLimit;
    // Codes as listed in RATE_NAMES; the window prints element 0 first.
    unsigned int rate[2];
    // For this pair and those down to hwFrameBytes the window prints element 1 before element 0.
    unsigned int bytes[2];
    unsigned int packets[2];
    unsigned int frames[2];
    unsigned int frameBytes[2];
    unsigned int hwFrames[2];
    unsigned int hwFrameBytes[2];
    unsigned int further[4];
    unsigned int uptime;
    unsigned int lastActivity;
    // A signed dBm value kept in an unsigned field: 0xFFFFFFC4 is -60.
    unsigned int signalStrength;
    unsigned int signalToNoise;
    unsigned int txSignalStrength;
    unsigned int ackTimeout;
    unsigned int furtherValue;
    // Two percentages, printed in element order.
    unsigned int ccq[2];
    // Flat triples of strength, rate code and a value not shown; the window's table reads this
    // vector in place.
    vector<unsigned int> rateStrengths;
    unsigned char furtherFlag;
    unsigned char tandrel;
    unsigned int framingMode;
    unsigned int framingLimit;
    unsigned int framingCurrentSize;
    string softwareVersion;
    unsigned int lastIp;
    string comment;
};

IObject* createRegistrationEntry(const nv::message& record);

WAVOR2_END
