#pragma once
// The run of a card's snooper apart from its window: the start request
// on the snooper's handler (88, 10), the stop, the device's answer and the
// title. Unlike the other tools, a stop also withdraws a start that is
// still pending, and a reply that comes when no start is wanted is let be.
// On a successful start the three maps (frequencies, networks, stations,
// in this order) are told the interface, fetched once and polled.
#include "plugins/host_older/quenlib_older.h"

WAVOR2_BEGIN

enum SnooperMap { SNOOPER_FREQUENCIES, SNOOPER_NETWORKS, SNOOPER_STATIONS, SNOOPER_MAP_COUNT };

extern const unsigned int SNOOPER_PATH[3];
// The u32 field that names the interface in the snooper's requests.
static const unsigned int SNOOPER_INTERFACE_FIELD = 10000;
static const unsigned int SNOOPER_POLL_MS = 1000;

class ISnooperRunHost {
public:
    // Through the global handler: a request whose reply comes back to
    // SnooperRun::onReply, a command without reply, and the withdrawal of
    // every request still waiting for its reply.
    virtual void request(unsigned int command, const unsigned int* path, const nv::message& record) = 0;
    virtual void send(unsigned int command, const unsigned int* path, const nv::message& record) = 0;
    virtual void cancelPending() = 0;
    virtual bool isError(const nv::message& reply) = 0;
    virtual void showError(const char* title, const nv::message& reply) = 0;
    virtual string title() = 0;
    virtual void setTitle(const string& title) = 0;
    virtual void setMapRequestField(SnooperMap map, unsigned int key, unsigned int value) = 0;
    virtual void refreshMap(SnooperMap map) = 0;
    virtual void setMapPolling(SnooperMap map, unsigned int periodMs, unsigned int option) = 0;
    virtual string interfaceName() = 0;
    virtual unsigned int interfaceId() = 0;

protected:
    ~ISnooperRunHost() {}
};

class SnooperRun {
public:
    explicit SnooperRun(ISnooperRunHost& host) : host(host), wanted(false), running(false) {}

    // "Snooper <<interface name>>", then " (running)" while running.
    string makeTitle();
    // Sets the title only when it differs from the window's.
    void retitle();
    // A start first stops what runs or is pending; the rows stay.
    void start();
    void stop();
    void onReply(const nv::message& reply);
    // The interface's name may have changed.
    void interfaceChanged() { retitle(); }

    bool isWanted() const { return wanted; }
    bool isRunning() const { return running; }

private:
    nv::message interfaceRecord();

    ISnooperRunHost& host;
    bool wanted;
    bool running;
};

WAVOR2_END
