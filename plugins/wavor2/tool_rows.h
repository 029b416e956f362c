#pragma once
// The rows of the Alignment (what the device hears while aligning) and
// Frequency Usage tool windows: read-only, each field reset to 0 when a
// reply leaves it out where the row's table says so.
#include "plugins/wavor2/device_object.h"

WAVOR2_BEGIN

class AlignmentRow : public DeviceObject {
public:
    AlignmentRow();
    IPacker* getPacker() override;
    // "access point" for an access point, blank for a station.
    void getFlags(vector<IFlag*>& flags) override;
    // 312 for an access point, 313 for a station.
    IIcon* getIcon() override;

    byte_vector address;
    string ssid;
    unsigned char accessPoint;
    unsigned int rxQuality;
    unsigned int averageRxQuality;
    unsigned int lastRx;
    unsigned int txQuality;
    unsigned int lastTx;
    unsigned int correct;
};

IObject* createAlignmentRow(const nv::message& record);

class FrequencyUsageRow : public DeviceObject {
public:
    FrequencyUsageRow();
    IPacker* getPacker() override;

    unsigned int frequency; // MHz
    unsigned int usage;
};

IObject* createFrequencyUsageRow(const nv::message& record);

WAVOR2_END
