#pragma once
// What the tests of the login road and the loader against the device peer
// share: the peer's control client, a scratch application folder, a device
// with the secure login and a generated file set, and the peer's counters.
#include <stdint.h>

#include <map>
#include <string>
#include <utility>

#include "tests/app_download/download_fixture.h"
#include "tests/peer/peer_client.h"

#include <gtest/gtest.h>

// The peer's counters: name -> (message opens, first-block requests).
std::map<std::string, std::pair<int, int>> peerCounters(PeerClient& peer);

class PeerRoadTest : public ::testing::Test {
protected:
    void SetUp() override;
    // The device: the secure login's variant ("ec", "chap", "off"), the user
    // admin with the password "secret" and, for a count above 0, the
    // generated file set of that seed (the list, count descriptors and the
    // three icon sheets). Its data port goes to `port`; a refusal fails the
    // test fatally. The set's service nodes are counted in `services`.
    void device(const char* login, int seed = 0, int count = 0);
    std::map<std::string, std::pair<int, int>> counters() { return peerCounters(peer); }

    PeerClient peer;
    ScratchFolder app;
    uint16_t port = 0;
    int services = 0;
};
