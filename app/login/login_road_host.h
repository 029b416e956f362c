#pragma once
// What the connect and login road needs from the loader and the system: the
// status line, the connection, the session proxies, a request handler, the
// file fetches, timers, and the start of the session. The loader implements
// it over its window and the program's connection; tests over fakes.
#include <stdint.h>

#include "api/connection/ihandler.h"
#include "app/download/ifile_fetch.h"
#include "foundation/message.h"
#include "foundation/string.h"

class DescriptorList;
class EventListener;

class ILoginRoadHost {
public:
    virtual ~ILoginRoadHost() {}
    // The status line in black; empty clears it.
    virtual void showStatus(const string& text) = 0;
    // The busy form, or back to idle.
    virtual void showBusy(bool busy) = 0;
    // Back to idle with "ERROR: " and the text in red.
    virtual void showError(const string& text) = 0;
    // The countdown after a failed connect is shown with the Cancel button.
    virtual void showRetrying(bool retrying) = 0;
    // After a lost session without Auto Reconnect: "Reconnect" is offered
    // (and is the default button) until it is pressed or Cancel.
    virtual void showReconnect(bool shown) = 0;

    // Makes the connection (MAC or TCP) the current one and starts to
    // connect; its events (connected, closed or failed) go to the listener
    // until dropConnection. False when none could be made.
    virtual bool openConnection(const string& host, uint32_t port, bool mac, EventListener* listener) = 0;
    virtual bool connectionOpen() = 0;
    // Closes and releases the connection, removes the session proxy.
    virtual void dropConnection(EventListener* listener) = 0;
    // The session took the connection: the road stops hearing it and no
    // later drop of the road closes it.
    virtual void keepConnection(EventListener* listener) = 0;
    // Starts the secure login on the current connection; its failure events
    // go to the listener.
    virtual void startSecureLogin(const string& user, const string& password, EventListener* failure) = 0;
    // Puts the legacy encrypted session in place of the secure one.
    virtual bool startLegacySession() = 0;
    // The handler that the road's requests go through (made per connect).
    virtual IHandler* handler() = 0;
    // A fetch for the descriptor files: the block protocol on channel 2 of
    // the current connection, or the file handler's requests (count 0).
    virtual IFileFetch* makeFileFetch(bool channelTwo) = 0;
    virtual string appFolder() = 0;

    virtual uint32_t addTimer(uint32_t ms, EventListener* listener) = 0;
    virtual void removeTimer(uint32_t id) = 0;
    virtual uint32_t tickCount() = 0;

    // "http://" addresses go to the shell; the program then ends.
    virtual void openInBrowser(const string& address) = 0;
    // The last step: false when the session could not start.
    virtual bool startSession(const nv::message& params, DescriptorList* list) = 0;
    // "Open In New Window": a child process takes the live session over
    // (its parameters get the link's, the session proxy's and the list's
    // state here); false when no child started. The road then lets go of
    // the link without ending it.
    virtual bool handOverSession(nv::message& params, DescriptorList* list) = 0;

    // The road's messages go to the device behind the Vinex agent of the
    // current connection by that route id; NO_ROUTE: to the agent itself.
    enum : uint32_t { NO_ROUTE = 0xFFFFFFFFu };
    virtual void setRoute(uint32_t routeId) = 0;
    // The session with a Vinex agent: its address once the agent is held
    // and again whenever a device reached through it is left (the list of
    // the devices it sees starts anew); empty when the agent is let go.
    virtual void showAgent(const string& address) = 0;
};
