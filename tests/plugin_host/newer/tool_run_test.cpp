// The run of the four wireless tools as one script table: each row opens a
// tool's run, plays events (start, stop, a success or error reply, the
// window's end) and expects the host calls in order. The frame (scan,
// alignment, frequency usage) and the snooper differ where a stop meets a
// pending start, where a late success arrives, and in keeping the rows.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "plugins/wavor4/tool_run.h"
#include "tests/plugins/plugin_test_support.h"

using namespace plugin_test;

namespace {

class RecordingHost : public pw::ToolRunHost {
public:
    void requestStart() override { log.push_back("request 1"); }
    void cancelStart() override { log.push_back("cancel"); }
    void sendStop() override { log.push_back("send 2"); }
    void resetRows() override { log.push_back("reset"); }
    void startRows(unsigned int period) override { log.push_back("refresh, poll " + std::to_string(period)); }
    void stopRows() override { log.push_back("poll 0"); }
    void retitle(bool running) override { log.push_back(running ? "title running" : "title idle"); }
    void showError(const pw::nv::message&) override { log.push_back("error box"); }
    std::vector<std::string> log;
};

// An error reply carries SYS_ERRNO (the host's isError reads it so).
bool replyIsError(const pw::nv::message& reply) { return reply.hasU32(pw::nv::TYPE_U32 | pw::nv::SYS_ERRNO); }

struct Tool {
    const char* name;
    pw::ToolRun::Pattern pattern;
    bool startsAtOnce;
};

const Tool TOOLS[] = {{"Scan", pw::ToolRun::FRAME, true},
                      {"Alignment", pw::ToolRun::FRAME, false},
                      {"Frequency Usage", pw::ToolRun::FRAME, true},
                      {"Snooper", pw::ToolRun::SNOOPER, false}};

// Plays the events ("open", "start", "stop", "ok", "error", "close") and
// answers the host's calls after each, as "event: call, call".
std::string play(const Tool& tool, const std::string& events)
{
    RecordingHost host;
    pw::ToolRun run(host, tool.pattern, replyIsError);
    pw::nv::message success;
    pw::nv::message failure;
    failure.setU32(pw::nv::TYPE_U32 | pw::nv::SYS_ERRNO, 5);
    std::istringstream words(events);
    std::string event, out;
    while (words >> event) {
        host.log.clear();
        if (event == "open" && tool.startsAtOnce)
            run.start();
        else if (event == "start")
            run.start();
        else if (event == "stop")
            run.stop();
        else if (event == "ok")
            run.onReply(success);
        else if (event == "error")
            run.onReply(failure);
        else if (event == "close")
            run.onDestroy();
        out += (out.empty() ? "" : "; ") + event + ":";
        for (size_t i = 0; i < host.log.size(); ++i)
            out += (i ? ", " : " ") + host.log[i];
    }
    return out;
}

struct Script {
    const char* events;
    // Expected calls for the frame tools that start at once, those that do
    // not, and the snooper (null: as the column before).
    const char* atOnce;
    const char* onStart;
    const char* snooper;
};

const Script SCRIPTS[] = {
    // Opening: scan and frequency usage ask at once, the others wait.
    {"open", "open: cancel, reset, request 1", "open:", nullptr},
    // A success: the marker, one refresh, polling at 1000 ms.
    {"open start ok",
     "open: cancel, reset, request 1; start: cancel, reset, request 1; ok: title running, refresh, poll 1000",
     "open:; start: cancel, reset, request 1; ok: title running, refresh, poll 1000",
     "open:; start: request 1; ok: refresh, poll 1000, title running"},
    // An error: one box, no marker.
    {"start error", "start: cancel, reset, request 1; error: error box", nullptr, "start: request 1; error: error box"},
    // Start while running: stop, then a new request (the snooper keeps its rows).
    {"start ok start",
     "start: cancel, reset, request 1; ok: title running, refresh, poll 1000; "
     "start: title idle, send 2, poll 0, reset, request 1",
     nullptr,
     "start: request 1; ok: refresh, poll 1000, title running; start: send 2, cancel, poll 0, title idle, request 1"},
    // Stop before the reply: withdrawn without command 2 (the snooper sends it).
    {"start stop", "start: cancel, reset, request 1; stop: cancel", nullptr,
     "start: request 1; stop: send 2, cancel, poll 0, title idle"},
    // A late success after Stop: command 2 once (the snooper ignores it).
    {"start stop ok ok", "start: cancel, reset, request 1; stop: cancel; ok: send 2; ok: send 2", nullptr,
     "start: request 1; stop: send 2, cancel, poll 0, title idle; ok:; ok:"},
    // A late error after Stop changes nothing.
    {"start stop error", "start: cancel, reset, request 1; stop: cancel; error:", nullptr,
     "start: request 1; stop: send 2, cancel, poll 0, title idle; error:"},
    // Closing while running: command 2 once.
    {"start ok close",
     "start: cancel, reset, request 1; ok: title running, refresh, poll 1000; close: title idle, send 2, poll 0",
     nullptr, "start: request 1; ok: refresh, poll 1000, title running; close: send 2, cancel, poll 0, title idle"},
    // Stopping an idle tool only withdraws (the snooper does nothing).
    {"stop close", "stop: cancel; close: cancel", nullptr, "stop:; close:"},
    // An error leaves the start wanted: a success after it still runs.
    {"start error ok", "start: cancel, reset, request 1; error: error box; ok: title running, refresh, poll 1000",
     nullptr, "start: request 1; error: error box; ok: refresh, poll 1000, title running"},
};

TEST(ToolRun, EveryToolFollowsItsScripts)
{
    for (const Script& script : SCRIPTS)
        for (const Tool& tool : TOOLS) {
            const char* expected = tool.pattern == pw::ToolRun::SNOOPER ? script.snooper
                                   : tool.startsAtOnce                  ? script.atOnce
                                                                        : script.onStart;
            if (!expected && tool.pattern == pw::ToolRun::SNOOPER)
                expected = script.onStart ? script.onStart : script.atOnce;
            if (!expected)
                expected = script.atOnce;
            EXPECT_EQ(play(tool, script.events), expected) << tool.name << ": " << script.events;
        }
}

TEST(ToolRun, StatesFollowTheRepliesAndStops)
{
    RecordingHost host;
    pw::ToolRun run(host, pw::ToolRun::FRAME, replyIsError);
    run.start();
    EXPECT_TRUE(run.wanted());
    EXPECT_FALSE(run.running());
    run.onReply(pw::nv::message());
    EXPECT_TRUE(run.running());
    run.stop();
    EXPECT_FALSE(run.wanted());
    EXPECT_FALSE(run.running());
}

} // namespace
