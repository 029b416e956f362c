#pragma once
// The far end of the legacy session in memory: a device that answers what
// the filter writes to a memory connection through a LegacyServer.
#include <string>
#include <vector>

#include "net/legacy/legacy_crypto_filter.h"
#include "tests/peer/legacy_server.h"
#include "tests/support/memory_connection.h"

class LegacyDevice {
public:
    explicit LegacyDevice(MemoryConnection* c) : connection(c) {}
    // Answers everything written since the last call: A with B, requests with
    // replies. Records are collected in received.
    void pump();
    void sendB() { connection->deliver(5, server.publicValue()); }
    // The link is up: a device set to speak first sends B now.
    void linkUp()
    {
        if (server.switches.valueFirst)
            sendB();
    }
    void sendMessage(const nv::message& msg);

    MemoryConnection* connection;
    LegacyServer server;
    size_t handled = 0;
    bool answerRequests = true;
    size_t replyPadding = 0;
    std::vector<nv::message> received;
    bool broken = false;
};

std::vector<uint32_t> routeOf(const nv::message& m, uint32_t field);
