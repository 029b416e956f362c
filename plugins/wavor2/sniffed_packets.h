#pragma once
// The sniffer's packet list (88, 9): its rows and the producer of the
// "Sniffed Wireless Packets" window, which keeps the list's map.
#include "plugins/wavor2/device_object.h"

WAVOR2_BEGIN

class SniffedPacket : public DeviceObject {
public:
    SniffedPacket();
    IPacker* getPacker() override;
    // "crc error" when the packet had one.
    void getFlags(vector<IFlag*>& flags) override;

    unsigned char crcError;
    unsigned int time;
    unsigned int interface;
    unsigned int band;
    unsigned int frequency;
    unsigned int rate;
    unsigned int signalStrength;
    byte_vector destination;
    byte_vector source;
    unsigned int frameType;
};

IObject* createSniffedPacket(const nv::message& record);

class PacketsWindowProducer : public IWindowProducer {
public:
    // Makes the packet map and has it refreshed every 5000 ms; a host
    // without such a map leaves it empty and skips the refresh.
    PacketsWindowProducer();
    ~PacketsWindowProducer() override;
    IBase* acquire() override
    {
        ++refcnt;
        return this;
    }
    void release() override
    {
        if (countedRelease(refcnt))
            delete this;
    }
    int getRefcnt() const override { return refcnt; }
    void* cast(unsigned int id) override { return id == PRODUCER_CAST ? this : nullptr; }
    // The host's table window over the map (packets_window.cpp); every
    // window it opens shows the one map.
    IBase* createWindow(IBase* parent) override;
    const char* getPrefix() override { return "wlan-"; }
    const char* getName() override { return "packs"; }
    IObjectMap* packets() const { return map; }

private:
    IObjectMap* map;
    int refcnt;
};

WAVOR2_END
