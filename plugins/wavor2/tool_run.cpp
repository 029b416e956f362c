/*
 * Starts and stops one device tool through its host and follows the outcome in two flags. start()
 * sets wanted and sends the request, a good reply sets running and begins the polling, and stop()
 * clears both.
 */
#include "plugins/wavor2/tool_run.h"

WAVOR2_BEGIN

namespace {

const ToolWindowFacts FACTS[] = {
    {"Scan <", "Scanning Error", {88, 6, OLDER_PATH_END}},
    {"Alignment <", "Alignment Error", {88, 5, OLDER_PATH_END}},
    {"Frequency Usage <", "Frequency Usage Error", {88, 8, OLDER_PATH_END}},
};

} // namespace

const ToolWindowFacts& toolWindowFacts(ToolWindowKind kind) { return FACTS[kind]; }

string ToolRun::title()
{
    string text(FACTS[kind].titlePrefix);
    text += host.interfaceName();
    text += ">";
    if (running)
        text += " (running)";
    return text;
}

nv::message ToolRun::interfaceRecord()
{
    nv::message record;
    record.setU32(nv::u32_id(nv::STD_ID).key(), host.interfaceId());
    return record;
}

void ToolRun::start()
{
    // Must come before wanted is set, because stop() clears it.
    stop();
    wanted = true;
    host.resetRows();
    host.request(TOOL_START_COMMAND, FACTS[kind].path, interfaceRecord());
}

void ToolRun::stop()
{
    // Cleared even when nothing runs, so that onReply can tell a start the user has given up.
    wanted = false;
    if (!running)
        return;
    // Cleared before title() is called, which would otherwise still add " (running)".
    running = false;
    host.setTitle(title());
    host.send(TOOL_STOP_COMMAND, FACTS[kind].path, interfaceRecord());
    host.setRefreshPeriod(0);
}

void ToolRun::onReply(const nv::message& reply)
{
    const bool failed = host.isError(reply);
    if (!wanted) {
        // Stopped or closed before the answer: undo a start that took.
        if (!failed)
            host.send(TOOL_STOP_COMMAND, FACTS[kind].path, interfaceRecord());
        return;
    }
    if (failed) {
        // wanted stays true and running false; another start() is possible from here.
        host.showError(FACTS[kind].errorTitle, reply);
        return;
    }
    running = true;
    host.setTitle(title());
    host.refreshRows();
    host.setRefreshPeriod(TOOL_REFRESH_MS);
}

WAVOR2_END
