#pragma once
// The run of a card's Scan, Alignment or Frequency Usage tool, apart from
// its window: the start request, the stop command, the device's answer to
// a start and the window title that follows each. The window gives the
// core a host (its panes, its rows and the host's global handler) and
// forwards its buttons and the start reply.
//
// States: idle (neither wanted nor running), starting (wanted, a start
// pending or refused), running (both). This generation's stop withdraws
// nothing: a start that is still pending when the user stops gets its
// reply, and a success then is answered with the stop command so that the
// device does not run a tool nobody watches.
#include "plugins/host_older/quenlib_older.h"

WAVOR2_BEGIN

enum ToolWindowKind { SCAN_WINDOW, ALIGNMENT_WINDOW, FREQUENCY_USAGE_WINDOW };

struct ToolWindowFacts {
    const char* titlePrefix; // "Scan <"
    const char* errorTitle;  // the title of the box of a refused start
    unsigned int path[3];    // the tool's device path, ended by OLDER_PATH_END
};

const ToolWindowFacts& toolWindowFacts(ToolWindowKind kind);

static const unsigned int TOOL_START_COMMAND = 1;
static const unsigned int TOOL_STOP_COMMAND = 2;
static const unsigned int TOOL_REFRESH_MS = 1000;

// What the run asks of its window and the host.
class IToolRunHost {
public:
    // A request through the global handler whose reply comes back to
    // ToolRun::onReply.
    virtual void request(unsigned int command, const unsigned int* path, const nv::message& record) = 0;
    // A command through the global handler, no reply.
    virtual void send(unsigned int command, const unsigned int* path, const nv::message& record) = 0;
    virtual bool isError(const nv::message& reply) = 0;
    virtual void showError(const char* title, const nv::message& reply) = 0;
    virtual void setTitle(const string& title) = 0;
    // The rows: dropped at each start, fetched once and then every
    // `periodMs` ms (0 stops the polling) while the tool runs.
    virtual void resetRows() = 0;
    virtual void refreshRows() = 0;
    virtual void setRefreshPeriod(unsigned int periodMs) = 0;
    // The interface the tool runs on.
    virtual string interfaceName() = 0;
    virtual unsigned int interfaceId() = 0;

protected:
    ~IToolRunHost() {}
};

class ToolRun {
public:
    ToolRun(ToolWindowKind kind, IToolRunHost& host) : kind(kind), host(host), wanted(false), running(false) {}

    // "<prefix><interface name>>", then " (running)" while running.
    string title();
    // Stops first (a running tool gets the stop command), drops the rows
    // and asks the device to start.
    void start();
    // While running: the idle title, the stop command, no more polling.
    // Otherwise only the wish goes: a pending start is not withdrawn.
    void stop();
    // The device's answer to a start.
    void onReply(const nv::message& reply);

    bool isWanted() const { return wanted; }
    bool isRunning() const { return running; }

private:
    nv::message interfaceRecord();

    ToolWindowKind kind;
    IToolRunHost& host;
    bool wanted;
    bool running;
};

WAVOR2_END
