#include "plugins/wavor4/tool_run.h"

PLUGIN_BEGIN

ToolRun::ToolRun(ToolRunHost& host, Pattern pattern, ReplyIsError isError)
    : host(host), pattern(pattern), isError(isError)
{
}

// The snooper's: only from Starting or Running, and always with the stop
// command and the withdrawal.
void ToolRun::stopSequence()
{
    if (!runningFlag && !wantedFlag)
        return;
    runningFlag = wantedFlag = false;
    host.sendStop();
    host.cancelStart();
    host.stopRows();
    host.retitle(false);
}

void ToolRun::stop()
{
    if (pattern == SNOOPER) {
        stopSequence();
        return;
    }
    wantedFlag = false;
    if (runningFlag) {
        runningFlag = false;
        host.retitle(false);
        host.sendStop();
        host.stopRows();
    } else {
        host.cancelStart(); // a start not answered yet is withdrawn
    }
}

void ToolRun::start()
{
    stop();
    wantedFlag = true;
    if (pattern == FRAME)
        host.resetRows();
    host.requestStart();
}

void ToolRun::onReply(const nv::message& reply)
{
    bool failed = isError(reply);
    if (!wantedFlag) {
        // Nobody watches the tool any more: the frame undoes a start that
        // the device confirmed late; the snooper's stop already told it.
        if (pattern == FRAME && !failed)
            host.sendStop();
        return;
    }
    if (failed) {
        host.showError(reply);
        return;
    }
    runningFlag = true;
    if (pattern == FRAME)
        host.retitle(true);
    host.startRows(POLL_PERIOD);
    if (pattern == SNOOPER)
        host.retitle(true);
}

PLUGIN_END
