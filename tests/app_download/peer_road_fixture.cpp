/*
 * Drives the device peer over its line-based control connection. The peer is opened before each
 * test, then given a login variant, an account and an optional file set, and only then told to
 * listen.
 */
#include "tests/app_download/peer_road_fixture.h"

#include <stdlib.h>

#include <sstream>

std::map<std::string, std::pair<int, int>> peerCounters(PeerClient& peer)
{
    std::map<std::string, std::pair<int, int>> out;
    std::string head = peer.command("counters");
    // The second word counts the lines that follow; reading exactly that many leaves the next
    // command's reply first in line.
    int n = atoi(head.c_str() + head.find(' ') + 1);
    for (int i = 0; i < n; ++i) {
        std::istringstream line(peer.readLine());
        std::string name;
        int opens = 0, blocks = 0;
        line >> name >> opens >> blocks;
        out[name] = std::make_pair(opens, blocks);
    }
    return out;
}

void PeerRoadTest::SetUp() { ASSERT_TRUE(peer.open()) << peer.error; }

void PeerRoadTest::device(const char* login, int seed, int count)
{
    ASSERT_TRUE(peer.set("login", login));
    ASSERT_EQ("ok", peer.command("user admin secret"));
    if (count > 0) {
        std::string generate = "fileset generate " + std::to_string(seed) + " " + std::to_string(count);
        // "ok FILES BYTES SERVICES MAPTYPES"
        const std::string answer = peer.command(generate);
        // The 4 extra files are the list and three icon sheets. The trailing space matches the
        // whole number.
        ASSERT_EQ(0u, answer.find("ok " + std::to_string(count + 4) + " ")) << generate;
        std::istringstream words(answer);
        std::string ok;
        int files = 0;
        long bytes = 0;
        ASSERT_TRUE(words >> ok >> files >> bytes >> services) << answer;
    }
    port = peer.listen();
    ASSERT_NE(0, port);
}
