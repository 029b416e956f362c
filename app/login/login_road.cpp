/*
 * Drives a connection from the address to a running session as a state machine. The current step
 * decides whether a reply still counts; replies for another step are dropped. A direct login goes
 * through connect, key exchange, login reply, descriptor download, skin and session start, while a
 * held agent replaces the first two with a route request. Errors disconnect and then show a box; a
 * failed connect or a lost session instead waits in a countdown or for the user. Timers separate
 * some steps, so that the next one does not run inside the callback that ended the last.
 */
#include "app/login/login_road.h"

#include <stdio.h>
#include <string.h>

#include "api/connection/connect_event.h"
#include "api/connection/connection_event.h"
#include "api/connection/message_event.h"
#include "app/login/connect_address.h"
#include "app/start/launch_params.h"
#include "app/login/login_reply.h"
#include "foundation/mac_text.h"
#include "foundation/stream.h"
#include "foundation/timer_handle.h"
#include "net/crypto/md5.h"
#include "views/calendar.h"
#include "views/rate_convertors.h"

namespace {

// The handler paths end with NO_HANDLER instead of carrying a length.
const uint32_t LOGIN_PATH[3] = {13, 4, IHandler::NO_HANDLER};
// The agent's route handler and its Vinex handler.
const uint32_t ROUTE_PATH[2] = {2, IHandler::NO_HANDLER};
const uint32_t VINEX_PATH[3] = {127, 2, IHandler::NO_HANDLER};
enum : uint32_t { CMD_ROUTE = 2001, CMD_VINEX_START = 9 };
const uint32_t ROUTE_TARGET = 0x30000004;
const uint32_t ROUTE_SECURE = 6 | nv::FIELD_BOOL;
const uint32_t ROUTE_USER = 0x20000007;
const uint32_t ROUTE_PASSWORD = 0x20000008;
const uint32_t VINEX_ENABLED = 1 | nv::FIELD_BOOL;
// The legacy login's mark of a login to a Vinex agent.
const uint32_t LEGACY_AGENT = 0x08000007;
const uint32_t LEGACY_AGENT_LOGIN = 10;
enum : uint32_t { CMD_LEGACY_RESPONSE = 1, CMD_LEGACY_CHALLENGE = 4, CMD_LOGIN = 7 };
const uint32_t LEGACY_USER = 0x20000001;
const uint32_t LEGACY_CHALLENGE = 0x30000009;
const uint32_t LEGACY_RESPONSE = 0x3000000A;
const uint32_t SKIN_NAME = 0x20000018;
const uint32_t LOADER_STEP_MS = 1;
const uint32_t COUNTDOWN_MS = 1000;

string number(uint32_t n)
{
    char text[16];
    snprintf(text, sizeof text, "%u", n);
    return string(text);
}

string bytesText(uint32_t n)
{
    Reference<IConvertor> bytes(bytesConvertor());
    return bytes->format(&n);
}

} // namespace

LoginRoad::LoginRoad(ILoginRoadHost* h)
    : host(h), current(IDLE), nextStep(IDLE), legacyMode(false), legacySession(false), sessionHasLink(false),
      agentLogin(false), agentHop(false), vinexConnected(false), retrySeconds(0), stepTimer(NO_TIMER),
      retryTimer(NO_TIMER), lostTimer(NO_TIMER), lostTick(0), stepMs(LOADER_STEP_MS), countdownMs(COUNTDOWN_MS),
      lastTick(0), lastBytes(0)
{
    // Each listener is made once and reused, which lets disconnect withdraw a request by the
    // listener it was sent with.
    connectionListener = createListener<LoginRoad>(this, &LoginRoad::onConnection);
    stepListener = createListener<LoginRoad>(this, &LoginRoad::onStepTimer);
    retryListener = createListener<LoginRoad>(this, &LoginRoad::onRetryTimer);
    kexListener = createListener<LoginRoad>(this, &LoginRoad::onKeyExchangeFailed);
    challengeListener = createListener<LoginRoad>(this, &LoginRoad::onChallenge);
    loginListener = createListener<LoginRoad>(this, &LoginRoad::onLoginReply);
    progressListener = createListener<LoginRoad>(this, &LoginRoad::onProgress);
    skinListener = createListener<LoginRoad>(this, &LoginRoad::onSkinDone);
    lostListener = createListener<LoginRoad>(this, &LoginRoad::onLostTimer);
    vinexStartListener = createListener<LoginRoad>(this, &LoginRoad::onVinexStart);
    vinexStateListener = createListener<LoginRoad>(this, &LoginRoad::onVinexState);
    routeListener = createListener<LoginRoad>(this, &LoginRoad::onRouteReply);
}

LoginRoad::~LoginRoad()
{
    // The timers and the download call back into this object, so they are stopped before it goes.
    stopTimer(stepTimer);
    stopTimer(retryTimer);
    stopTimer(lostTimer);
    dropDownload();
}

// Affects timers added from now on; one already running keeps its interval.
void LoginRoad::setIntervals(uint32_t step, uint32_t countdown)
{
    stepMs = step;
    countdownMs = countdown;
}

string LoginRoad::user() const { return params.getString(PARAM_LOGIN, string()); }

string LoginRoad::password() const { return params.getString(PARAM_PASSWORD, string()); }

// Clearing the id through the reference makes a second stop harmless. The timer callbacks clear
// their own id first, so a timer that has fired is not removed later.
void LoginRoad::stopTimer(uint32_t& id)
{
    if (id != NO_TIMER)
        host->removeTimer(id);
    id = NO_TIMER;
}

void LoginRoad::connect(const nv::message& launch)
{
    params = launch;
    address = params.getString(PARAM_ADDRESS, string());
    if (address.empty())
        return;
    // A web address only opens the browser; no step of the login starts.
    if (strncmp(address.c_str(), "http://", 7) == 0) {
        host->openInBrowser(address);
        return;
    }
    ConnectAddress target;
    if (!parseConnectAddress(address, target)) {
        fail(string("invalid address - ") + address);
        return;
    }
    stopTimer(retryTimer);
    host->showRetrying(false);
    host->showBusy(true);
    host->showStatus(string("Connecting to ") + address + "...");
    legacySession = false;
    sessionHasLink = false;
    // With an agent held, the device is reached through it, by MAC address.
    if (vinexConnected) {
        current = ROUTE;
        // The session names the agent it goes through.
        params.setMessage(PARAM_VINEX_ROUTE, agentParams);
        // The route request carries its target as six raw MAC bytes, so a host name or IP address
        // cannot be reached this way.
        if (!target.mac) {
            fail(string("bad VINEX address"));
            return;
        }
        requestRoute();
        return;
    }
    current = CONNECTING;
    // When no connection can be opened, an event with state 0 is made up, so this case enters the
    // same retry countdown as a connection that fails later.
    if (!host->openConnection(target.host, target.port, target.mac, connectionListener)) {
        Reference<IEvent> failed(new ConnectionEvent(0, string("no connection could be made")));
        onConnection(failed);
    }
}

void LoginRoad::onConnection(IEvent* event)
{
    // The host calls below may drop the last outside reference; this one keeps the object alive
    // until the method returns. Other methods here hold one for the same reason.
    Reference<LoginRoad> self(this);
    IConnectionEvent* e = static_cast<IConnectionEvent*>(event);
    // The agent's link carries everything reached through it.
    if (vinexConnected) {
        if (e->getState() == 0) {
            endAgent();
            host->showError(string("disconnected from Vinex"));
        }
        return;
    }
    if (current == CONNECTING) {
        // Any state but 0 means the link is up. The key exchange then starts from a timer, outside
        // this event.
        if (e->getState() != 0) {
            host->showStatus(string("Logging in..."));
            current = KEY_EXCHANGE;
            nextStep = KEY_EXCHANGE;
            stopTimer(stepTimer);
            stepTimer = host->addTimer(stepMs, stepListener);
            return;
        }
        // Kept in a member because each tick of the countdown shows it again.
        reason = string("could not connect to ") + address + " Reason:" + e->getText();
        // Only the link is dropped. A full disconnect would clear the parameters that connectAgain
        // needs for the next try.
        host->dropConnection(connectionListener);
        retrySeconds = RETRY_SECONDS;
        current = RETRYING;
        host->showRetrying(true);
        retryCountdown();
        return;
    }
    // The loader keeps listening after the connect: a connection that ends
    // during the login or the download must not leave it busy. During the
    // key exchange the proxy reports the close itself.
    if (e->getState() == 0 &&
        (current == LEGACY_LOGIN || current == LOGIN_REPLY || current == DOWNLOAD || current == SKIN)) {
        string text = string("lost connection to ") + address;
        if (!e->getText().empty())
            text += string(" Reason:") + e->getText();
        fail(text);
    }
}

void LoginRoad::showLostSession(const nv::message& launch)
{
    params = launch;
    // Without this mark a reconnect opens the session here instead of handing it to another
    // window.
    params.removeBool(PARAM_OPEN_IN_NEW_WINDOW);
    params.removeBool(PARAM_SESSION_LOST);
    address = params.getString(PARAM_ADDRESS, string());
    stopTimer(stepTimer);
    stopTimer(retryTimer);
    stopTimer(lostTimer);
    host->showBusy(true);
    startLost();
}

void LoginRoad::startLost()
{
    reason = string("Router ") + address + " has been disconnected";
    // A missing setting counts as true and starts the countdown. Only an explicit false leads to
    // the LOST step, which waits for reconnect.
    if (params.getBool(PARAM_AUTO_RECONNECT, true)) {
        retrySeconds = RETRY_SECONDS;
        current = RETRYING;
        host->showRetrying(true);
        retryCountdown();
        return;
    }
    current = LOST;
    lostTick = host->tickCount();
    host->showReconnect(true);
    showLost();
}

void LoginRoad::showLost()
{
    // The unsigned difference survives a wrap of the tick counter: from 0xFFFFFF00 to 0x300 it is
    // 0x400, or 1024 ms, shown as 1 second.
    const uint32_t seconds = (host->tickCount() - lostTick) / 1000;
    host->showStatus(reason + " " + intervalText(seconds, 1) + " ago");
    stopTimer(lostTimer);
    // Each showing arms the next, so the age in the text keeps growing until the step is no longer
    // LOST.
    lostTimer = host->addTimer(countdownMs, lostListener);
}

void LoginRoad::onLostTimer(IEvent*)
{
    lostTimer = NO_TIMER;
    if (current == LOST)
        showLost();
}

void LoginRoad::reconnect()
{
    // A second call does nothing, since the first has already left the LOST step.
    if (current != LOST)
        return;
    Reference<LoginRoad> self(this);
    stopTimer(lostTimer);
    host->showReconnect(false);
    connectAgain();
}

void LoginRoad::connectAgain()
{
    // Works on a copy, because connecting replaces the parameters and a failure clears them.
    nv::message again(params);
    // A device that was reached through an agent is reached through it
    // again, the agent first when it is not held.
    if (again.hasField(PARAM_VINEX_ROUTE) && !vinexConnected)
        connectThroughAgent(again.getMessage(PARAM_VINEX_ROUTE, nv::message()), again);
    else
        connect(again);
}

void LoginRoad::retryCountdown()
{
    host->showStatus(reason + ". Will retry in " + number(retrySeconds) + " seconds");
    // One countdown at a time, however many failures arrive.
    stopTimer(retryTimer);
    retryTimer = host->addTimer(countdownMs, retryListener);
}

void LoginRoad::onRetryTimer(IEvent*)
{
    retryTimer = NO_TIMER;
    if (current != RETRYING)
        return;
    Reference<LoginRoad> self(this);
    // The test keeps the unsigned counter from wrapping below 0. With 2 seconds left, this tick
    // shows 1 and the next one reconnects.
    if (retrySeconds > 0)
        --retrySeconds;
    if (retrySeconds > 0) {
        retryCountdown();
        return;
    }
    logStream << "Reconnecting...." << endl;
    connectAgain();
}

void LoginRoad::onStepTimer(IEvent*)
{
    stepTimer = NO_TIMER;
    Reference<LoginRoad> self(this);
    // The wanted step must still fit the current one, so a tick that outlived its step does
    // nothing.
    if (nextStep == KEY_EXCHANGE && current == KEY_EXCHANGE) {
        startKeyExchange();
    } else if (nextStep == SKIN && (current == DOWNLOAD || current == SKIN)) {
        // A failed download arrives here by the same timer as a good one, and its error is
        // reported instead of starting the session.
        if (list && !list->errorText().empty())
            fail(list->errorText());
        else
            startSessionStep();
    }
}

void LoginRoad::request(uint32_t command, nv::message& msg, EventListener* reply)
{
    requestAt(LOGIN_PATH, command, msg, reply);
}

void LoginRoad::requestAt(const uint32_t* path, uint32_t command, nv::message& msg, EventListener* reply)
{
    IHandler* h = host->handler();
    if (h)
        h->requestCommand(command, path, msg, reply, 0);
}

void LoginRoad::startKeyExchange()
{
    logStream << "startKeyExchange" << endl;
    legacySession = false;
    // "+r" asks the agent for the session that keeps its Vinex.
    host->startSecureLogin(agentLogin ? user() + "+r" : user(), password(), kexListener);
    nv::message login;
    // Sent without waiting for the exchange to finish; the request waits in the secure proxy. Its
    // reply can therefore arrive while the step is still KEY_EXCHANGE.
    request(CMD_LOGIN, login, loginListener);
}

void LoginRoad::onKeyExchangeFailed(IEvent* event)
{
    if (current != KEY_EXCHANGE)
        return;
    Reference<LoginRoad> self(this);
    IConnectEvent* e = static_cast<IConnectEvent*>(event);
    // Success needs no action, because the login request already waiting brings the next event.
    if (e->succeeded())
        return;
    logStream << "kex failed" << endl;
    // Three cases are told apart: an answer that refused means wrong credentials, no answer on a
    // closed link means a refused connection, and no answer on an open link means a device without
    // the secure exchange. Only the last may go on to the legacy login.
    if (!e->noAnswer()) {
        fail(string("wrong username or password"));
    } else if (!host->connectionOpen()) {
        fail(string("Router refused connection"));
    } else if (legacyMode) {
        // The login request waits in the secure proxy that is going away.
        if (host->handler())
            host->handler()->cancel(loginListener);
        // Remembered beyond the login: the download picks its kind of file fetch by it, and a
        // window taking over the session receives it.
        legacySession = true;
        current = LEGACY_LOGIN;
        if (!host->startLegacySession()) {
            fail(string("could not start authentication"));
            return;
        }
        nv::message ask;
        request(CMD_LEGACY_CHALLENGE, ask, challengeListener);
    } else {
        fail(string(
            "router does not support secure connection, please enable Legacy Mode if you want to connect anyway"));
    }
}

void LoginRoad::onChallenge(IEvent* event)
{
    if (current != LEGACY_LOGIN)
        return;
    Reference<LoginRoad> self(this);
    nv::message reply = static_cast<IMessageEvent*>(event)->getMessage();
    const nv::byte_vector& challenge = reply.rawValue(LEGACY_CHALLENGE);
    if (isError(reply, nullptr, nullptr) || !reply.hasField(LEGACY_CHALLENGE)) {
        fail(string("could not start authentication"));
        return;
    }
    // The CHAP response of RFC 1994 with identifier 0.
    string input(1, '\0');
    input += password();
    input.append(reinterpret_cast<const char*>(challenge.data()), challenge.size());
    // The hashed input is one zero byte, the password and the challenge, in that order. A
    // 6-character password and a 16-byte challenge make 23 bytes. The password itself is not put
    // into the answer.
    string response = md5(input);
    nv::message answer;
    answer.setString(LEGACY_USER, user());
    answer.setRaw(LEGACY_CHALLENGE, challenge);
    answer.setRaw(LEGACY_RESPONSE,
                  nv::byte_vector(reinterpret_cast<const unsigned char*>(response.data()),
                                  reinterpret_cast<const unsigned char*>(response.data()) + response.length()));
    if (agentLogin)
        answer.setU32(LEGACY_AGENT, LEGACY_AGENT_LOGIN);
    current = LOGIN_REPLY;
    request(CMD_LEGACY_RESPONSE, answer, loginListener);
}

void LoginRoad::onLoginReply(IEvent* event)
{
    // The secure login is still in KEY_EXCHANGE when its reply comes; the legacy login and a
    // secure route wait in LOGIN_REPLY.
    if (current != KEY_EXCHANGE && current != LOGIN_REPLY)
        return;
    Reference<LoginRoad> self(this);
    nv::message reply = static_cast<IMessageEvent*>(event)->getMessage();
    if (isError(reply, nullptr, nullptr)) {
        fail(string("wrong username or password"));
        return;
    }
    // Merged before the branches, so that an agent's parameters, copied in agentConnected, hold
    // the reply's fields too.
    mergeLoginReply(params, reply);
    // An agent login ends with starting its Vinex: no version check, no download and no session.
    if (agentLogin) {
        current = VINEX_START;
        nv::message start;
        requestAt(VINEX_PATH, CMD_VINEX_START, start, vinexStartListener);
        return;
    }
    if (needsNewerProgram(reply)) {
        host->showStatus(string());
        fail(string("router requires newer zorvel, please upgrade"));
        return;
    }
    // Launch parameters that already list local files skip both the descriptors and the skin.
    if (params.hasArray(PARAM_LOCAL_FILES)) {
        startSessionStep();
        return;
    }
    startDownload();
}

void LoginRoad::onVinexStart(IEvent* event)
{
    if (current != VINEX_START)
        return;
    Reference<LoginRoad> self(this);
    const nv::message reply = static_cast<IMessageEvent*>(event)->getMessage();
    uint32_t code = 0;
    string text;
    if (!isError(reply, &code, &text)) {
        agentConnected();
        return;
    }
    logStream << "vinex start: error " << code << " " << text << endl;
    // Not allowed to start it: it may run already.
    if (code == ERROR_NOTALLOWED) {
        nv::message ask;
        requestAt(VINEX_PATH, CMD_GET, ask, vinexStateListener);
        return;
    }
    fail(string(code == ERROR_FAILED ? "Vinex is not enabled on the router" : "router does not support Vinex"));
}

void LoginRoad::onVinexState(IEvent* event)
{
    if (current != VINEX_START)
        return;
    Reference<LoginRoad> self(this);
    const nv::message reply = static_cast<IMessageEvent*>(event)->getMessage();
    if (isError(reply, nullptr, nullptr))
        fail(string("router does not support Vinex"));
    else if (reply.getBool(VINEX_ENABLED, false))
        agentConnected();
    else
        fail(string("Vinex is not enabled on the router"));
}

void LoginRoad::agentConnected()
{
    // The agent's parameters are kept apart, because every connect to a device behind it replaces
    // the general ones.
    agentParams = params;
    // Must be set before the connect below, which chooses the route request by it.
    vinexConnected = true;
    agentLogin = false;
    if (agentHop) {
        agentHop = false;
        // Taken out before the member is emptied, and given the fresh agent parameters as its
        // route.
        nv::message target = targetParams;
        targetParams = nv::message();
        target.setMessage(PARAM_VINEX_ROUTE, agentParams);
        connect(target);
        return;
    }
    current = AGENT;
    // The agent now lives in its own member; the next connect brings the parameters of a device.
    params = nv::message();
    host->showStatus(string());
    host->showBusy(false);
    host->showAgent(agentParams.getString(PARAM_ADDRESS, string()));
}

void LoginRoad::requestRoute()
{
    ConnectAddress target;
    unsigned char mac[6];
    // Parsed again because only the address text is kept between steps; the host part of a MAC
    // address is its text, read here into six bytes.
    if (!parseConnectAddress(address, target) ||
        readMacText(target.host.c_str(), target.host.length(), mac, false) != 6) {
        fail(string("bad VINEX address"));
        return;
    }
    // The request itself goes to the agent.
    host->setRoute(ILoginRoadHost::NO_ROUTE);
    nv::message ask;
    ask.setRaw(ROUTE_TARGET, nv::byte_vector(mac, mac + 6));
    ask.setBool(ROUTE_SECURE, true);
    ask.setString(ROUTE_USER, user());
    ask.setString(ROUTE_PASSWORD, password());
    requestAt(ROUTE_PATH, CMD_ROUTE, ask, routeListener);
}

void LoginRoad::onRouteReply(IEvent* event)
{
    if (current != ROUTE)
        return;
    Reference<LoginRoad> self(this);
    const nv::message reply = static_cast<IMessageEvent*>(event)->getMessage();
    uint32_t code = 0;
    if (isError(reply, &code, nullptr)) {
        fail(string(code == ERROR_NOTALLOWED ? "wrong username or password" : "could not start vinex connection"));
        return;
    }
    // The route must be in place before the login request below, which is meant for the device and
    // not for the agent.
    host->setRoute(reply.getU32(STD_ID | nv::FIELD_U32, ILoginRoadHost::NO_ROUTE));
    host->showStatus(string("Logging in..."));
    // On a secure route the user and password already went with the route request, so the login
    // information can be asked for at once. Otherwise the legacy challenge comes first.
    if (reply.getBool(ROUTE_SECURE, false)) {
        current = LOGIN_REPLY;
        nv::message login;
        request(CMD_LOGIN, login, loginListener);
        return;
    }
    current = LEGACY_LOGIN;
    nv::message ask;
    request(CMD_LEGACY_CHALLENGE, ask, challengeListener);
}

void LoginRoad::connectToAgent(const nv::message& agent)
{
    Reference<LoginRoad> self(this);
    nv::message p = agent;
    // An agent login opens no session, so the wish for a new window does not apply.
    p.removeBool(PARAM_OPEN_IN_NEW_WINDOW);
    // Set before connecting, because the key exchange and the login reply both act on it. A
    // failure clears it again through disconnect.
    agentLogin = true;
    agentHop = false;
    connect(p);
}

void LoginRoad::connectThroughAgent(const nv::message& agent, const nv::message& target)
{
    Reference<LoginRoad> self(this);
    // An agent already held needs no login, so connect goes straight to the route request.
    if (vinexConnected) {
        connect(target);
        return;
    }
    // The target waits here while the agent logs in; agentConnected picks it up. Its old route is
    // removed because the new agent parameters take its place.
    targetParams = target;
    targetParams.removeField(PARAM_VINEX_ROUTE);
    agentLogin = true;
    agentHop = true;
    connect(agent);
}

void LoginRoad::endAgent()
{
    // Cleared before disconnect, which would otherwise give up only the route and keep the agent's
    // link.
    vinexConnected = false;
    agentParams = nv::message();
    host->showAgent(string());
    disconnect();
}

void LoginRoad::disconnectFromAgent()
{
    Reference<LoginRoad> self(this);
    endAgent();
    host->showStatus(string());
    host->showBusy(false);
}

void LoginRoad::startDownload()
{
    current = DOWNLOAD;
    host->showStatus(string("Downloading descriptors..."));
    Reference<IFileFetch> fetch(host->makeFileFetch(legacySession));
    list = new DescriptorList(fetch, host->appFolder());
    list->setListener(progressListener);
    // The starting tick and byte count are set before the download starts, so the first rate is
    // measured from here.
    lastTick = host->tickCount();
    lastBytes = 0;
    list->start();
}

void LoginRoad::onProgress(IEvent*)
{
    if (current != DOWNLOAD || !list)
        return;
    Reference<LoginRoad> self(this);
    if (!list->isOver()) {
        uint32_t now = host->tickCount();
        uint32_t elapsed = now - lastTick;
        uint32_t done = list->bytesSoFar();
        if (elapsed > PROGRESS_MS && list->totalBytes() != 0) {
            // A count that went down gives 0 instead of wrapping to a huge number.
            uint64_t moved = done > lastBytes ? done - lastBytes : 0;
            // Ten times the amount over tenths of a second gives the amount per second: 50000 in
            // 2000 ms is 500000 / 20 = 25000. The waiting time tested above must stay long enough
            // for elapsed / 100 not to be 0. The sum runs in 64 bits and is capped at the 32-bit
            // limit for display.
            uint64_t rate = moved * 10 / (elapsed / 100);
            string text = string("Downloading descriptors ") + bytesText(done) + " of " +
                          bytesText(list->totalBytes()) +
                          bitrate2string(" at ", rate > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<uint32_t>(rate));
            host->showStatus(text);
            lastTick = now;
            lastBytes = done;
        }
        return;
    }
    afterDownload();
}

void LoginRoad::afterDownload()
{
    string skin = params.getString(SKIN_NAME, string());
    current = SKIN;
    // After a failed download no skin is fetched; the timer below leads to onStepTimer, which
    // reports the error.
    if (!skin.empty() && list->errorText().empty()) {
        host->showStatus(string("Downloading skin..."));
        skinSink = new MemorySink();
        skinFetch = host->makeFileFetch(false);
        skinFetch->start(skinSink, string("skins/") + skin + ".json", false, skinListener);
        return;
    }
    nextStep = SKIN;
    stopTimer(stepTimer);
    stepTimer = host->addTimer(stepMs, stepListener);
}

void LoginRoad::onSkinDone(IEvent*)
{
    if (current != SKIN || !skinFetch || !skinFetch->isDone())
        return;
    Reference<LoginRoad> self(this);
    // The skin's text is kept for the session; a skin that could not be had
    // leaves the default look.
    if (!skinFetch->failed() && skinSink)
        params.setRaw(PARAM_SKIN, skinSink->data());
    // The fetch and its sink are released once the data is copied, and the session starts from the
    // timer instead of inside the fetch's own callback.
    skinFetch = nullptr;
    skinSink = nullptr;
    nextStep = SKIN;
    stopTimer(stepTimer);
    stepTimer = host->addTimer(stepMs, stepListener);
}

void LoginRoad::startSessionStep()
{
    host->showStatus(string());
    // Handing over ends this loader's part, so the STARTED step is reached only for a session
    // shown here.
    if (params.getBool(PARAM_OPEN_IN_NEW_WINDOW, false)) {
        handOverStep();
        return;
    }
    current = STARTED;
    if (!host->startSession(params, list.get())) {
        fail(string("Could not start plugins"));
        return;
    }
    // The connection is the session's now: its end is the session window's
    // to handle, and nothing the road does later closes it.
    host->keepConnection(connectionListener);
    // Tells the next disconnect to leave the link alone.
    sessionHasLink = true;
    // An agent's link carries the session now: its end is the session's,
    // and the loader that held the agent is gone.
    vinexConnected = false;
    agentParams = nv::message();
}

void LoginRoad::handOverStep()
{
    Reference<LoginRoad> self(this);
    // The child gets its own copy, since disconnect clears the parameters of this side.
    nv::message child = params;
    // The child shows the session itself; it hands nothing on.
    child.removeBool(PARAM_OPEN_IN_NEW_WINDOW);
    child.setBool(PARAM_LEGACY, legacySession);
    child.setU32(PARAM_HAND_OVER_TICK, host->tickCount());
    if (!host->handOverSession(child, list.get()))
        logStream << "ERROR: the session could not be handed to a new window" << endl;
    // The agent's link went to the child with the route: this loader logs
    // in to the agent anew to keep its own agent session.
    const bool hadAgent = vinexConnected;
    // Saved before the members are cleared, for the new agent login at the end.
    const nv::message agent = agentParams;
    // With this still set, disconnect would keep the link and only reset the route.
    vinexConnected = false;
    agentParams = nv::message();
    // This side closes its handle only (no shutdown, no lingering): the
    // child's share of the socket keeps the link.
    reason = string();
    disconnect();
    host->showStatus(string());
    host->showBusy(false);
    // Comes last, because disconnect clears the marks that the new agent login sets.
    if (hadAgent)
        connectToAgent(agent);
}

void LoginRoad::dropDownload()
{
    if (list) {
        // Cancelled before the reference goes, so the work is stopped and not merely forgotten.
        list->cancel();
        list = nullptr;
    }
    if (skinFetch) {
        skinFetch->cancel();
        skinFetch = nullptr;
    }
    skinSink = nullptr;
}

void LoginRoad::fail(const string& text)
{
    Reference<LoginRoad> self(this);
    // The text may be the download's, which the disconnect drops.
    string shown(text);
    // Disconnects before showing the box, so whatever the host starts from there is not undone by
    // the cleanup.
    disconnect();
    host->showError(shown);
}

void LoginRoad::disconnect()
{
    logStream << "disconnect" << endl;
    stopTimer(stepTimer);
    stopTimer(retryTimer);
    stopTimer(lostTimer);
    // Looks at the step before it changes below; the reconnect offer is hidden only if it was
    // showing.
    if (current == LOST)
        host->showReconnect(false);
    agentLogin = false;
    agentHop = false;
    targetParams = nv::message();
    IHandler* h = host->handler();
    if (h) {
        // Replies still due are withdrawn, so an answer from this attempt cannot reach the next
        // one in the same step.
        h->cancel(loginListener);
        h->cancel(challengeListener);
        h->cancel(vinexStartListener);
        h->cancel(vinexStateListener);
        h->cancel(routeListener);
    }
    dropDownload();
    host->showRetrying(false);
    // Empties the parameters for every caller; a method that needs them afterwards must copy them
    // first.
    params = nv::message();
    // With an agent held only the route to the device goes; the agent's
    // list of devices starts anew.
    if (vinexConnected) {
        sessionHasLink = false;
        host->setRoute(ILoginRoadHost::NO_ROUTE);
        current = AGENT;
        // Showing the same agent address again is what restarts the list.
        host->showAgent(agentParams.getString(PARAM_ADDRESS, string()));
        return;
    }
    // A link the session took is the session's to close.
    if (sessionHasLink)
        sessionHasLink = false;
    else
        host->dropConnection(connectionListener);
    current = IDLE;
}

void LoginRoad::cancel()
{
    Reference<LoginRoad> self(this);
    // Emptied so that no old failure text is left after the user gave up.
    reason = string();
    disconnect();
    host->showStatus(string());
    host->showBusy(false);
}
