#pragma once
// The device's one-object settings records that the wireless service holds:
// alignment (88, 5), sniffer (88, 9) and snooper (88, 10). All read-write;
// new records are all 0, false and empty.
#include "plugins/wavor2/device_object.h"

WAVOR2_BEGIN

class AlignmentSettings : public DeviceObject {
public:
    AlignmentSettings();
    IPacker* getPacker() override;
    string getName() override { return string("Wireless Alignment Settings"); }
    IIcon* getIcon() override;
    // Its form (alignment_settings_window.cpp), opened through its holder.
    IBase* createWindow(IBase* parent) override;

    unsigned int frameSize;
    unsigned char activeMode;
    unsigned char receiveAll;
    byte_vector audioMonitor;
    byte_vector filterAddress;
    unsigned char ssidAll;
    unsigned int framesPerSecond;
    unsigned int audioMinimum;
    unsigned int audioMaximum;
};

class SnifferSettings : public DeviceObject {
public:
    SnifferSettings();
    IPacker* getPacker() override;
    string getName() override { return string("Sniffer Setttings"); }
    IIcon* getIcon() override;
    // Its form; the streaming rows show while streaming is on.
    IBase* createWindow(IBase* parent) override;

    unsigned char multipleChannels;
    unsigned int channelTime;
    unsigned char onlyHeaders;
    unsigned char receiveErrors;
    unsigned int memoryLimit;
    string fileName;
    unsigned int fileLimit;
    unsigned char streamingEnabled;
    unsigned int streamingServer;
    unsigned int streamingMaxRate;
};

class SnooperSettings : public DeviceObject {
public:
    SnooperSettings();
    IPacker* getPacker() override;
    string getName() override { return string("Snooper Settings"); }
    IIcon* getIcon() override;
    // Its form (snooper_window.cpp), opened through its holder.
    IBase* createWindow(IBase* parent) override;

    unsigned char multipleChannels;
    // Milliseconds; the device counts tens of them.
    unsigned int channelTime;
    unsigned char receiveErrors;
};

WAVOR2_END
