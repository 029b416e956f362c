#pragma once
// What the tests of handlers, loopers and services share: a fresh looper on
// a host whose timers the test fires, a listener that keeps the messages it
// hears, and routes as plain lists.
#include <initializer_list>
#include <string>
#include <vector>

#include "api/connection/ihandler.h"
#include "foundation/event.h"
#include "foundation/message.h"
#include "tests/support/held_timer_host.h"

#include <gtest/gtest.h>

// A handler id for "none": a new handler asks for one, a route ends in it.
const uint32_t NO_HANDLER = IHandler::NO_HANDLER;

// Keeps what a handler hands its hooks, and the order of the calls that
// record it.
class RecordingHooks : public IHandlerHooks {
public:
    void onMessage(const nv::message& m) override
    {
        messages.push_back(m);
        order.push_back("hooks");
    }
    void onUnmatchedReply(uint32_t r, const nv::message& m) override
    {
        unmatched.push_back(r);
        unmatchedMessages.push_back(m);
    }
    std::vector<nv::message> messages;
    std::vector<uint32_t> unmatched;
    std::vector<nv::message> unmatchedMessages;
    std::vector<std::string> order;
};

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
