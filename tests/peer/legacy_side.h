#pragma once
// The device's legacy side of one link on channel 5: answers the client's
// public value with its own, then opens the client's records and seals its
// own with the feedback states of the device's directions.
#include <vector>

#include "tests/peer/legacy_server.h"
#include "tests/peer/side_switches.h"

namespace peer {

class LegacySide {
public:
    // switches stay the session's and are read live.
    LegacySide(SideSwitches& switches, SideEvents events);

    // Sends B at once, before any A (once).
    void sendValueFirst();
    // One whole channel-5 frame from the client.
    void onFrame(const uint8_t* data, size_t length);
    // Seals each message as a record, all in one piece; false before the
    // exchange.
    bool sendMessages(const std::vector<Bytes>& m2s, int delayMs = 0);
    bool established() const { return server.keyed() && !failed; }

private:
    void sendValue();

    SideSwitches& switches;
    SideEvents events;
    LegacyServer server;
    bool valueSent = false;
    bool failed = false;
};

} // namespace peer
