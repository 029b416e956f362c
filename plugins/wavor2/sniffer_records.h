#pragma once
// The records of a card's sniffer (88, 9) besides its settings: the
// counters the sniffer's action shows while it runs, and the request
// that saves the sniffed packets into a file on the device (command 5).
#include "plugins/wavor2/device_object.h"

WAVOR2_BEGIN

class SnifferCounters : public DeviceObject {
public:
    SnifferCounters();
    IPacker* getPacker() override;

    unsigned int processedPackets;
    unsigned int fileSize; // bytes
    unsigned int fileSavedPackets;
    unsigned int fileOverLimitPackets;
    unsigned int memorySize; // bytes
    unsigned int memorySavedPackets;
    unsigned int memoryOverLimitPackets;
    unsigned int streamDroppedPackets;
    unsigned int streamSentPackets;
    unsigned int fileLimit;   // KiB
    unsigned int memoryLimit; // KiB
};

class PacketSaveRequest : public DeviceObject {
public:
    IPacker* getPacker() override;
    string getName() override { return string("Save Sniffed Packets"); }
    IIcon* getIcon() override;
    // The doit's form: the file name and the host's "Save".
    IBase* createWindow(IBase* parent) override;

    string fileName;
};

static const unsigned int SNIFFER_SAVE_COMMAND = 5;

// What the sniffer's action runs on: the card (held). Its packer has no
// fields: the action's commands carry the card's id.
class SnifferRequest : public DeviceObject {
public:
    explicit SnifferRequest(IObject* interface);
    ~SnifferRequest() override;
    IPacker* getPacker() override;
    // "Sniffer <" + the card's text + ">".
    string getName() override;
    IIcon* getIcon() override { return interface ? interface->getIcon() : nullptr; }
    IObject* card() const { return interface; }

private:
    IObject* interface;
};

WAVOR2_END
