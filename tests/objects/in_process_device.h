#pragma once
// The device in the test's own process: the session proxy of the looper
// hands every request to the device tables (the same code the device peer
// runs), and what they send comes back through the looper when the test
// pumps. Timers run only when the test fires them.
#include <deque>
#include <map>
#include <vector>

#include "api/connection/iproxy.h"
#include "tests/peer/behaviour.h"
#include "tests/peer/device_tables.h"
#include "tests/support/held_timer_host.h"

class InProcessDevice : public IProxy {
public:
    void send(nv::message& msg) override;
    nv::message saveState() override { return nv::message(); }
    void loadState(const nv::message&) override {}
    uint32_t getPeerId() override { return 0xFFFFFFFFu; }
    void setPeerId(uint32_t) override {}
    void start(const string&, const string&, EventListener*) override {}

    // Answers every request sent so far (and those sent meanwhile) and
    // delivers the answers; returns how many requests were answered.
    int pump();
    // Delivers messages the tables made outside a request.
    void deliver(const std::vector<nv::message>& out);
    // The requests of a command sent so far, answered or not.
    std::vector<nv::message> sentOf(uint32_t command) const;

    peer::DeviceTables tables;
    std::map<uint32_t, peer::Rule> rules;
    std::deque<nv::message> waiting;
    std::vector<nv::message> sent;
};
