#pragma once
// A test's handle on the device peer: one control connection (a session of
// its own on the peer), commands as text lines. The control port comes from
// the file named by ZV_PEER_PORT_FILE, which the test fixture sets.
#include <stdint.h>

#include <string>
#include <vector>

#include "tests/peer/hex.h"

class PeerClient {
public:
    PeerClient();
    ~PeerClient();

    // False (with the reason in error) when the peer cannot be reached.
    bool open();
    std::string command(const std::string& line);
    std::string readLine();

    // A new data port of this session, or 0.
    uint16_t listen();
    // A port whose connects stay pending, or 0.
    uint16_t fullPort();
    bool set(const std::string& key, const std::string& value);
    bool send(uint8_t channel, const std::vector<uint8_t>& payload);
    bool sendRaw(const std::vector<uint8_t>& bytes);
    bool sendPlain(const std::vector<uint8_t>& m2);
    // Waits on the peer's side for a count (bytes, messages, links, closed);
    // answers the count reached.
    size_t wait(const std::string& what, size_t count, int ms);
    std::vector<uint8_t> received();
    std::vector<std::vector<uint8_t>> messages();

    std::string error;

private:
    uint64_t socket;
    std::string buffered;
};
