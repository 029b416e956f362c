#pragma once
// The run of a wireless tool (scan, alignment, frequency usage, snooper) on
// one interface, apart from its window: whether the user wants the tool
// running and whether the device confirmed it, and what a start, a stop, a
// reply and the window's end ask of the host, in order. The tool window
// implements ToolRunHost over the global handler, its pane and its
// containers; tests drive the run with a recording host.
//
// Two patterns share the host: the frame of scan, alignment and frequency
// usage (a stop while a start is pending withdraws it without a stop
// command, a success that arrives after a stop is undone with one, each
// start clears the rows) and the snooper's (its stop sequence always sends
// the stop command and withdraws the request, a late reply is ignored, its
// rows stay across starts).
#include "plugins/common/message.h"

PLUGIN_BEGIN

class ToolRunHost {
public:
    virtual ~ToolRunHost() {}
    // Command 1 to the tool's path with the request field, as a request
    // whose reply comes back to the run (cookie 0).
    virtual void requestStart() = 0;
    // Drops every pending request of the run's reply listener.
    virtual void cancelStart() = 0;
    // Command 2 to the tool's path with the request field, no reply.
    virtual void sendStop() = 0;
    // The result rows: cleared; refreshed once and then polled every
    // period ms (each container in turn); no longer polled.
    virtual void resetRows() = 0;
    virtual void startRows(unsigned int period) = 0;
    virtual void stopRows() = 0;
    // The title, with the running marker or without.
    virtual void retitle(bool running) = 0;
    // The reply's error in a box titled after the tool.
    virtual void showError(const nv::message& reply) = 0;
};

// Whether a reply reports a failure (the host's isError, or a test's).
typedef bool (*ReplyIsError)(const nv::message& reply);

class ToolRun {
public:
    enum Pattern { FRAME, SNOOPER };
    static const unsigned int POLL_PERIOD = 1000;

    ToolRun(ToolRunHost& host, Pattern pattern, ReplyIsError isError);

    void start();
    void stop();
    void onReply(const nv::message& reply);
    // The window is going away: the run stops as Stop does.
    void onDestroy() { stop(); }

    bool wanted() const { return wantedFlag; }
    bool running() const { return runningFlag; }

private:
    void stopSequence();

    ToolRunHost& host;
    Pattern pattern;
    ReplyIsError isError;
    bool runningFlag = false;
    bool wantedFlag = false;
};

PLUGIN_END
