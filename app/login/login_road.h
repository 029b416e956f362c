#pragma once
// The road from "Connect" to a running session: the address, the
// connection, the secure login (or, in Legacy Mode, the legacy challenge
// login), the device's minimum version, the descriptor download with its
// progress and the skin, then the session start. Every failure ends with its
// text and the loader idle; a failed connect is retried every 5 s, one
// countdown at a time. A session that loses its connection counts down to a
// new connect with Auto Reconnect, and otherwise shows how long ago it was
// lost until "Reconnect". A Vinex agent is logged into ("+r") and kept: the
// devices it sees are reached through a route it gives, and its loss ends
// the agent's session with "disconnected from Vinex".
#include <stdint.h>

#include "app/download/descriptor_list.h"
#include "app/download/file_sink.h"
#include "app/download/ifile_fetch.h"
#include "app/login/login_road_host.h"
#include "foundation/base.h"
#include "foundation/event.h"
#include "foundation/message.h"

class LoginRoad : public virtual IBase {
public:
    enum : uint32_t { RETRY_SECONDS = 5, PROGRESS_MS = 500 };
    enum Stage : uint32_t {
        IDLE,
        CONNECTING,
        KEY_EXCHANGE,
        LEGACY_LOGIN,
        LOGIN_REPLY,
        DOWNLOAD,
        SKIN,
        STARTED,
        RETRYING,
        LOST,
        VINEX_START, // the agent's Vinex is being started or asked about
        AGENT,       // the agent is held, no device reached through it
        ROUTE        // a route to a device behind the agent is asked for
    };

    explicit LoginRoad(ILoginRoadHost* host);
    ~LoginRoad() override;

    void setLegacyMode(bool on) { legacyMode = on; }
    // Opens the connection for the launch parameters (PARAM_ADDRESS).
    void connect(const nv::message& params);
    // Stops everything and drops the connection; the loader is idle.
    void disconnect();
    // "Cancel": the countdown and the road stop.
    void cancel();
    // "Reconnect" after a lost session: the same parameters again.
    void reconnect();
    // "Connect To Vinex": logs into the agent of the parameters and keeps
    // its session.
    void connectToAgent(const nv::message& agent);
    // The device of the target parameters through the agent of the others:
    // the agent first, then the route.
    void connectThroughAgent(const nv::message& agent, const nv::message& target);
    // "Disconnect From Vinex": the agent's session ends.
    void disconnectFromAgent();
    bool agentHeld() const { return vinexConnected; }
    const nv::message& agentParameters() const { return agentParams; }
    // A loader started for a session lost elsewhere: the same display as a
    // session lost here, with the launch parameters it was handed.
    void showLostSession(const nv::message& launch);

    Stage stage() const { return current; }
    uint32_t secondsLeft() const { return retrySeconds; }
    const nv::message& parameters() const { return params; }
    DescriptorList* descriptorList() const { return list.get(); }
    // Tests shorten the waits; the program keeps the loader's.
    void setIntervals(uint32_t stepMs, uint32_t countdownMs);

private:
    void onConnection(IEvent* event);
    void onStepTimer(IEvent* event);
    void onRetryTimer(IEvent* event);
    void onKeyExchangeFailed(IEvent* event);
    void onChallenge(IEvent* event);
    void onLoginReply(IEvent* event);
    void onProgress(IEvent* event);
    void onSkinDone(IEvent* event);
    void onLostTimer(IEvent* event);
    void onVinexStart(IEvent* event);
    void onVinexState(IEvent* event);
    void onRouteReply(IEvent* event);
    void agentConnected();
    void requestRoute();
    void connectAgain();
    void endAgent();

    void startKeyExchange();
    void startDownload();
    void afterDownload();
    void startSessionStep();
    void handOverStep();
    void fail(const string& text);
    void retryCountdown();
    void startLost();
    void showLost();
    void stopTimer(uint32_t& id);
    void dropDownload();
    void request(uint32_t command, nv::message& msg, EventListener* reply);
    void requestAt(const uint32_t* path, uint32_t command, nv::message& msg, EventListener* reply);
    string user() const;
    string password() const;

    ILoginRoadHost* host;
    Stage current;
    Stage nextStep;
    nv::message params;
    string address;
    bool legacyMode;
    bool legacySession;
    // The started session took the connection.
    bool sessionHasLink;
    // The connection under way is to a Vinex agent; that agent is only the
    // first hop to the target; the agent's session is held.
    bool agentLogin;
    bool agentHop;
    bool vinexConnected;
    nv::message agentParams;
    nv::message targetParams;
    uint32_t retrySeconds;
    string reason;
    uint32_t stepTimer;
    uint32_t retryTimer;
    uint32_t lostTimer;
    uint32_t lostTick;
    uint32_t stepMs;
    uint32_t countdownMs;
    Reference<DescriptorList> list;
    Reference<IFileFetch> skinFetch;
    Reference<MemorySink> skinSink;
    uint32_t lastTick;
    uint32_t lastBytes;
    Reference<EventListener> connectionListener;
    Reference<EventListener> stepListener;
    Reference<EventListener> retryListener;
    Reference<EventListener> kexListener;
    Reference<EventListener> challengeListener;
    Reference<EventListener> loginListener;
    Reference<EventListener> progressListener;
    Reference<EventListener> skinListener;
    Reference<EventListener> lostListener;
    Reference<EventListener> vinexStartListener;
    Reference<EventListener> vinexStateListener;
    Reference<EventListener> routeListener;
};
