#pragma once
// A feed of the tests' upgrade server (tests/app/upgrade_server.py, which
// CTest starts around the tests that name it, telling them its folder in
// ZV_UPGRADE_SERVER): the folder it serves the feed from, the server's port,
// and the newest version the tests publish in it.
#include <string>

class UpgradeFeed {
public:
    explicit UpgradeFeed(const std::string& name);
    // Whether CTest started a server: a test without one skips, saying
    // NO_UPGRADE_SERVER. One that started it and finds no port fails.
    bool available() const { return !folder.empty(); }
    static const char* const NO_UPGRADE_SERVER;
    // `version` becomes the newest: its number in LATEST.3, its change log
    // and the program's bytes under this build's program name.
    bool publish(const std::string& version, const std::string& changeLog, const std::string& program) const;
    // The feed's URL on the loopback address.
    std::string url() const;

    std::string name;
    std::string folder;
    int port = 0;
};
