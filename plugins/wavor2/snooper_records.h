#pragma once
// What the device's snooper hears, per frequency (88, 11), network
// (88, 12) and station (88, 13): read-only rows of the Snooper window. The
// three share one base with the members the tables have in common; a
// network's parent is its frequency, a station's its network.
#include "plugins/wavor2/device_object.h"

WAVOR2_BEGIN

enum SnooperKind { SNOOPER_FREQUENCY, SNOOPER_NETWORK, SNOOPER_STATION };

class SnooperRecord : public DeviceObject {
public:
    unsigned int getParentId() override { return parentId; }

    unsigned int kind; // never packed
    unsigned int band;
    unsigned int frequency; // MHz
    unsigned int useOfFreq; // tenths of a percent
    unsigned int useOfTraf; // tenths of a percent
    unsigned int bandwidth; // bits per second
    unsigned int networkCount;
    unsigned int stationCount;
    unsigned int parentId;

protected:
    explicit SnooperRecord(SnooperKind kind);
};

class SnooperFrequency : public SnooperRecord {
public:
    SnooperFrequency();
    IPacker* getPacker() override;
    IIcon* getIcon() override;
};

class SnooperNetwork : public SnooperRecord {
public:
    SnooperNetwork();
    IPacker* getPacker() override;
    // "Wireless Network <address>".
    string getName() override;
    IIcon* getIcon() override;
    // Grey while the network is not active.
    Color getColor() override;
    // Read-only rows on "General", "Beacon" and "Halvaris".
    IBase* createWindow(IBase* parent) override;

    unsigned int beaconInterval;
    unsigned int lastBeacon;
    unsigned int beaconRate;
    unsigned int beaconStrength; // signed dBm
    byte_vector address;
    string ssid;
    unsigned int ssidSource;
    // Rate sets: the set and a second number that has no field.
    unsigned int supportedRates[2];
    unsigned int basicRates[2];
    unsigned int capabilities;
    unsigned char deviceNetwork;
    unsigned int deviceInfo;
    string name;
    string furtherText;
    unsigned int mru;
    unsigned int framingMode;
    unsigned char furtherFlag;
    unsigned char beaconSeen;
    unsigned char active;
    unsigned char beaconHidesSsid;
};

class SnooperStation : public SnooperRecord {
public:
    SnooperStation();
    IPacker* getPacker() override;
    // "Wireless Station <address>".
    string getName() override;
    // 312 and "access point" for a station that forms its network, else
    // 313 and the blank flag.
    IIcon* getIcon() override;
    void getFlags(vector<IFlag*>& flags) override;
    // Grey while the station is not active.
    Color getColor() override;
    // Read-only rows on "General" and "Halvaris".
    IBase* createWindow(IBase* parent) override;

    unsigned int frequencySource;
    byte_vector address;
    unsigned int lastSeen;
    unsigned int signalStrength; // signed dBm
    byte_vector network;
    string ssid;
    unsigned int networkSource;
    unsigned char seenWep;
    unsigned int rates[2]; // a rate set, as a network's
    unsigned int capabilities;
    unsigned char deviceStation;
    unsigned int deviceInfo;
    string name;
    string softwareVersion;
    unsigned int mru;
    unsigned int assocCapabilities;
    unsigned int assocId;
    unsigned int assocInfo;
    unsigned int apTxLimit;
    unsigned int clientTxLimit;
    unsigned int framingMode;
    unsigned int framingLimit;
    unsigned char active;
};

// The network source of a station that forms its network.
static const unsigned int NETWORK_SOURCE_FORMS = 4;

IObject* createSnooperFrequency(const nv::message& record);
IObject* createSnooperNetwork(const nv::message& record);
IObject* createSnooperStation(const nv::message& record);

WAVOR2_END
