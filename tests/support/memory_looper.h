#pragma once
// A looper that keeps every message delivered to it from the device, for
// tests of what delivers (proxies, filters, fuzz targets).
#include <vector>

#include "api/connection/ilooper.h"

class MemoryLooper : public ILooper {
public:
    IProxy* getProxy() override { return nullptr; }
    void setProxy(IProxy*) override {}
    void registerHandler(IHandler*) override {}
    void unregisterHandler(IHandler*) override {}
    void send(uint32_t, nv::message&) override {}
    void receive(nv::message& msg) override { received.push_back(msg); }

    std::vector<nv::message> received;
};
