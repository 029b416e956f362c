#pragma once
// The "wlan-" object provider through which the host reopens saved tool
// windows: "packs" gives the sniffed packets producer; any other name is a
// tool of the interface with the given id, looked up in the device's
// interface table (20, 0).
#include "plugins/wavor2/sniffed_packets.h"

WAVOR2_BEGIN

// The packets producer that "packs" gives (the current wireless service's).
void setCurrentPacketsProducer(PacketsWindowProducer* producer);
PacketsWindowProducer* currentPacketsProducer();

class WlanWindowProvider : public IObjectProvider {
public:
    WlanWindowProvider() : refcnt(0) {}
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
    void provide(const char* name, unsigned int id, IObjectConsumer* consumer) override;

private:
    int refcnt;
};

// Receives the interface the host found and hands the named tool's
// producer (or none) to the consumer it holds.
class ToolProducerLookup : public IObjectConsumer {
public:
    ToolProducerLookup(const char* name, IObjectConsumer* consumer);
    ~ToolProducerLookup() override;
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
    void consume(IBase* object) override;

private:
    string name;
    IObjectConsumer* consumer;
    int refcnt;
};

WAVOR2_END
