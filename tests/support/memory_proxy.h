#pragma once
// A session proxy for tests that keeps every message it is sent and the peer
// id it is given.
#include <stdint.h>

#include <vector>

#include "api/connection/iproxy.h"

class MemoryProxy : public IProxy {
public:
    void send(nv::message& msg) override { sent.push_back(msg); }
    nv::message saveState() override { return nv::message(); }
    void loadState(const nv::message&) override {}
    uint32_t getPeerId() override { return peerId; }
    void setPeerId(uint32_t id) override { peerId = id; }
    void start(const string&, const string&, EventListener*) override {}

    std::vector<nv::message> sent;
    uint32_t peerId = 0xFFFFFFFFu;
};
