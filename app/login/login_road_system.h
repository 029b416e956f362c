#pragma once
// The system's side of the login road in the program: the current
// connection, the looper's session proxies, a request handler per connect,
// the file fetches and the toolkit's timers. The loader derives from it and
// adds the status line, the form's states and the session start.
#include "app/login/login_road_host.h"
#include "foundation/base.h"

class LoginRoadSystem : public ILoginRoadHost {
public:
    explicit LoginRoadSystem(const string& appFolder);
    ~LoginRoadSystem() override;

    bool openConnection(const string& host, uint32_t port, bool mac, EventListener* listener) override;
    bool connectionOpen() override;
    void dropConnection(EventListener* listener) override;
    void keepConnection(EventListener* listener) override;
    void startSecureLogin(const string& user, const string& password, EventListener* failure) override;
    bool startLegacySession() override;
    IHandler* handler() override;
    IFileFetch* makeFileFetch(bool channelTwo) override;
    string appFolder() override { return folder; }
    uint32_t addTimer(uint32_t ms, EventListener* listener) override;
    void removeTimer(uint32_t id) override;
    uint32_t tickCount() override;
    void setRoute(uint32_t routeId) override;

private:
    string folder;
    Reference<IHandler> requests;
};
