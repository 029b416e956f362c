#pragma once
// The two read-only records of a wireless card: its hardware (88, 3, one
// per card, fetched by its id) and its status, whose fields a reply leaves
// out are reset (but the per-rate powers and the u64 totals).
#include "plugins/wavor2/device_object.h"

WAVOR2_BEGIN

// Bands 0 to 8 in the order of their frequency lists.
static const unsigned int HARDWARE_BAND_LISTS = 9;
static const unsigned int HARDWARE_GROUP_SIZE = 6;

class WirelessHardwareInfo : public DeviceObject {
public:
    WirelessHardwareInfo();
    IPacker* getPacker() override;

    string firmware;
    string chipInfo;
    string pciInfo;
    unsigned int capabilities; // 0x200: compression statistics exist
    unsigned int bands;        // supported-band bits; all set until known
    // Array 0x64 alternates the two groups: element 2k is groups[0][k],
    // 2k + 1 groups[1][k]; a missing element gives 0.
    unsigned int groups[2][HARDWARE_GROUP_SIZE];
    unsigned char calibration;
    vector<unsigned int> frequencies[HARDWARE_BAND_LISTS];
};

class WirelessInterfaceStatus : public DeviceObject {
public:
    WirelessInterfaceStatus();
    IPacker* getPacker() override;

    unsigned int statusCode; // 4 when absent
    unsigned int band;       // 0xFFFFFFFF when absent
    unsigned int frequency;
    unsigned int rates[2];
    string ssid;
    byte_vector bssid;
    string radioName;
    unsigned int signalStrengths[2];
    unsigned int noiseFloor;
    unsigned int signalToNoise;
    unsigned int ccq[2];
    unsigned int overallTxCcq;
    unsigned int registeredClients;
    unsigned int authenticatedClients;
    unsigned int ackTimeout;
    unsigned int furtherValue;
    unsigned int lastIp;
    unsigned int framing[3]; // mode, limit, current size
    unsigned char compression;
    unsigned char tandrel;
    unsigned char polling;
    unsigned char wdsLink;
    string softwareVersion;
    vector<unsigned int> ratePowers; // (rate code, power) pairs
    unsigned int lastSecond[6];
    unsigned long long totalFrames[2];
    unsigned int totalCompressedFrames;
    unsigned long long totalBytes[2];
    unsigned int totalLengthOfOriginal;
};

WAVOR2_END
