// The crash reporter end to end: a program with the real TCP connection
// faults; its log keeps the report, and the device peer receives the
// lead-in, the report in frames of channel 4 and the end mark. Without a
// link the log alone has it. Whatever happens, the program ends.
#include <windows.h>

#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/peer/hex.h"
#include "tests/peer/peer_client.h"
#include "tests/support/job_child.h"
#include "tests/support/win32_emulator.h"

namespace {

struct ProbeRun {
    bool ended = false;
    DWORD exitCode = 0;
    std::string log;
};

// Runs the probe (with the peer's port, or none) with its output to a file;
// kills it when it has not ended within the bound.
ProbeRun runProbe(const std::string& args)
{
    ProbeRun run;
#ifdef ZV_CRASH_PROBE
    char temp[MAX_PATH];
    GetTempPathA(sizeof temp, temp);
    LoggedChild probe(std::string("\"") + ZV_CRASH_PROBE + "\" " + args,
                      std::string(temp) + "zv_crash_probe_" + std::to_string(GetCurrentProcessId()) + ".log");
    if (!probe.started())
        return run;
    run.ended = probe.waitEnded(60000);
    if (!run.ended)
        probe.end(99);
    run.exitCode = probe.exitCode();
    run.log = probe.output();
#else
    (void)args;
#endif
    return run;
}

struct Captured {
    bool leadIn = false;
    unsigned frames = 0;
    bool ended = false;
    std::string text;
};

// The peer's record of the session's only link.
bool captured(PeerClient& peer, Captured& c)
{
    const std::string head = peer.command("crash");
    if (head != "crash 1")
        return false;
    std::istringstream line(peer.readLine());
    std::string word, hex;
    int lead = 0, end = 0;
    line >> word >> lead >> word >> c.frames >> word >> end >> word >> hex;
    c.leadIn = lead != 0;
    c.ended = end != 0;
    const std::vector<uint8_t> bytes = peerUnhex(hex);
    c.text.assign(bytes.begin(), bytes.end());
    return true;
}

} // namespace

TEST(CrashProbe, AFaultReportsToTheLogAndTheLinkedDevice)
{
#ifndef ZV_CRASH_PROBE
    GTEST_SKIP() << "no crash probe built";
#else
    if (!win32Emulator().empty())
        GTEST_SKIP() << "a faulting child under the emulator: its threads fail it";
    PeerClient peer;
    ASSERT_TRUE(peer.open()) << peer.error;
    const uint16_t port = peer.listen();
    ASSERT_NE(0, port);

    // Linked: the device gets the report the log keeps.
    ProbeRun linked = runProbe(std::to_string(port));
    ASSERT_TRUE(linked.ended) << "the probe must always end";
    EXPECT_NE(0u, linked.exitCode);
    EXPECT_NE(std::string::npos, linked.log.find("probe: link up")) << linked.log;
    EXPECT_NE(std::string::npos, linked.log.find(" at address: ")) << linked.log;
    EXPECT_NE(std::string::npos, linked.log.find("zorvel version: ")) << linked.log;
    Captured c;
    ASSERT_TRUE(peer.wait("closed", 1, 5000) == 1) << "the link ends with the probe";
    ASSERT_TRUE(captured(peer, c));
    EXPECT_TRUE(c.leadIn);
    EXPECT_TRUE(c.ended) << "the end mark after the report";
    EXPECT_GT(c.frames, 1u);
    EXPECT_NE(std::string::npos, c.text.find(" at address: ")) << c.text;
    EXPECT_NE(std::string::npos, c.text.find("zorvel version: ")) << c.text;
    // Every line the device got is in the log too.
    std::istringstream lines(c.text);
    std::string l;
    while (std::getline(lines, l)) {
        if (!l.empty()) {
            EXPECT_NE(std::string::npos, linked.log.find(l)) << l;
        }
    }

    // Without a link: the log only, and the probe still ends.
    ProbeRun alone = runProbe("");
    ASSERT_TRUE(alone.ended);
    EXPECT_NE(0u, alone.exitCode);
    EXPECT_EQ(std::string::npos, alone.log.find("probe: link up"));
    EXPECT_NE(std::string::npos, alone.log.find(" at address: ")) << alone.log;
#endif
}
