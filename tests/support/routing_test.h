#pragma once
// What the tests of handlers, loopers and services share: a fresh looper on
// a host whose timers the test fires, a listener that keeps the messages it
// hears, and routes as plain lists.
#include <initializer_list>
#include <vector>

#include "foundation/event.h"
#include "foundation/message.h"
#include "tests/support/held_timer_host.h"

#include <gtest/gtest.h>

// Keeps every message delivered to it.
class MessageCollector : public EventListener {
public:
    void onEvent(IEvent* event) override;
    std::vector<nv::message> got;
};

// Every test starts with a fresh looper on a held-timer host and ends without one.
class RoutingTest : public ::testing::Test {
protected:
    void TearDown() override;
    HeldTimerHost host;
};

std::vector<uint32_t> route(const nv::message& m, uint32_t field);
std::vector<uint32_t> ids(std::initializer_list<uint32_t> l);
