/*
 * Finds the upgrade server's folder through the environment and writes a version's files into the
 * feed's own subfolder there.
 */
#include "tests/support/upgrade_feed.h"

#include <windows.h>

#include <stdlib.h>

#include "tests/support/loopback_url.h"
#include "tests/support/whole_file.h"

UpgradeFeed::UpgradeFeed(const std::string& feed) : name(feed)
{
    char server[MAX_PATH] = {};
    const DWORD n = GetEnvironmentVariableA("ZV_UPGRADE_SERVER", server, sizeof server);
    // Zero means unset or empty; a count of at least the buffer's size means the path did not fit.
    // Either way folder stays empty and available() answers false.
    if (n == 0 || n >= sizeof server)
        return;
    port = atoi(wholeFile(std::string(server, n) + "\\port").c_str());
    folder = std::string(server, n) + "\\root\\" + name;
    CreateDirectoryA(folder.c_str(), nullptr);
}

const char* const UpgradeFeed::NO_UPGRADE_SERVER = "no upgrade server (ZV_UPGRADE_SERVER is not set)";

bool UpgradeFeed::publish(const std::string& version, const std::string& changeLog, const std::string& program) const
{
    const std::string at = folder + "\\" + version;
    CreateDirectoryA(at.c_str(), nullptr);
    const char* programName = sizeof(void*) == 8 ? "zorvel64.exe" : "zorvel.exe";
    // The chain stops at the first file that cannot be written.
    return writeWholeFile(folder + "\\LATEST.3", version + "\n") && writeWholeFile(at + "\\CHANGELOG", changeLog) &&
           writeWholeFile(at + "\\" + programName, program);
}

std::string UpgradeFeed::url() const { return loopbackUrl(port, name); }
