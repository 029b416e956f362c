// The connect and login road over a host of fakes: the connection's events,
// the proxy's failure events and the device's replies are played by the
// test; timers run when the test fires them.
#include "api/connection/connect_event.h"
#include "api/connection/connection_event.h"
#include "app/start/launch_params.h"
#include "app/login/login_road.h"
#include "net/crypto/md5.h"
#include "tests/app_download/download_fixture.h"

#include <gtest/gtest.h>

namespace {

// A transfer that moves when the test calls finish. The sink doubles as the state: it is set while
// a file is under way and null otherwise. One object serves several files in a row, each start
// replacing the sink and the listener of the one before.
class FakeFetch : public IFileFetch {
public:
    void detach() override {}
    void start(IFileSink* s, const string& n, bool, EventListener* l) override
    {
        sink = s;
        names.push_back(n.c_str());
        listener = l;
    }
    void cancel() override { sink = nullptr; }
    // Also true before the first start and after cancel, since both leave the sink null.
    bool isDone() override { return !sink; }
    bool failed() override { return !error.empty(); }
    string errorText() override { return error; }
    uint32_t errorCode() override { return NO_ERROR_CODE; }
    // Ends the current file. With a failure text nothing is written and the error stays set;
    // without one the bytes are followed by the end mark. Empty bytes without a failure thus
    // deliver an empty file.
    void finish(const std::string& bytes, const char* failure = nullptr)
    {
        if (failure)
            error = string(failure);
        else if (!bytes.empty())
            sink->write(reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<uint32_t>(bytes.size()));
        // A null write of length zero tells the sink that the file is complete. A failed transfer
        // must not send it, or the part received would pass for a whole file.
        if (!failure)
            sink->write(nullptr, 0);
        // Cleared before the event, because the listener may start the next file on this same
        // object from inside onEvent. Clearing it afterwards would wipe out the new sink, and
        // isDone would be wrong during the event.
        sink = nullptr;
        // A start made during the event replaces the member, so a local reference keeps the
        // running listener alive.
        Reference<EventListener> l = listener;
        Reference<IEvent> e(new IEvent());
        l->onEvent(e);
    }
    Reference<IFileSink> sink;
    Reference<EventListener> listener;
    std::vector<std::string> names;
    string error;
};

// Records what the road asks for and holds on to its listeners. Nothing happens by itself: the
// test plays the connection, the key exchange, the timers and the replies through the methods
// further down and through the desk.
class FakeHost : public ILoginRoadHost {
public:
    void showStatus(const string& text) override { statuses.push_back(text.c_str()); }
    void showBusy(bool b) override { busy = b; }
    void showError(const string& text) override
    {
        errors.push_back(text.c_str());
        busy = false;
    }
    void showRetrying(bool r) override { retrying = r; }
    void showReconnect(bool r) override { reconnectShown = r; }
    // Opening succeeds at once but the link counts as closed until connectionEvent reports a
    // nonzero state. A MAC address is noted with a trailing " mac", as in "00:0C:42:01:02:03:8291
    // mac".
    bool openConnection(const string& h, uint32_t port, bool mac, EventListener* l) override
    {
        opened.push_back(std::string(h.c_str()) + ":" + std::to_string(port) + (mac ? " mac" : ""));
        connection = l;
        open = false;
        return true;
    }
    bool connectionOpen() override { return open; }
    void keepConnection(EventListener* l) override
    {
        // Counts just when the road names the listener it opened the connection with.
        if (l == connection.get())
            ++kept;
    }
    void dropConnection(EventListener*) override
    {
        // A drop counts only while a connection is held, so dropping twice in a row gives one. The
        // key exchange listener is left in place on purpose of the late event checks, which still
        // reach it.
        if (connection)
            ++drops;
        connection = nullptr;
        open = false;
    }
    void startSecureLogin(const string& user, const string& password, EventListener* failure) override
    {
        logins.push_back(std::string(user.c_str()) + "/" + password.c_str());
        // This listener hears of failures. A successful exchange has no event here: the test goes
        // straight on to answer the login request at the desk.
        kex = failure;
    }
    bool startLegacySession() override
    {
        ++legacySessions;
        return true;
    }
    // One desk takes the requests for the device, the agent and the devices behind it; the
    // recorded paths and routes tell them apart.
    IHandler* handler() override { return desk; }
    IFileFetch* makeFileFetch(bool channelTwo) override
    {
        // Notes for each new fetch object whether it works on channel 2; the files fetched with
        // one object share that entry.
        fetchKinds.push_back(channelTwo);
        fetches.push_back(new FakeFetch());
        return fetches.back();
    }
    string appFolder() override { return string(app.path().c_str()); }
    uint32_t addTimer(uint32_t ms, EventListener* l) override
    {
        // The delay is recorded but not waited for. Ids only go up, so the first entry of the map
        // is the oldest timer, which fire relies on.
        timers[nextTimer] = std::make_pair(ms, Reference<EventListener>(l));
        return nextTimer++;
    }
    void removeTimer(uint32_t id) override { timers.erase(id); }
    // Time stands still unless a test moves tick, which makes the progress and elapsed time texts
    // predictable.
    uint32_t tickCount() override { return tick; }
    void openInBrowser(const string& address) override { browsed.push_back(address.c_str()); }
    bool handOverSession(nv::message& p, DescriptorList*) override
    {
        handedOver = p;
        ++handOvers;
        return true;
    }
    nv::message handedOver;
    int handOvers = 0;
    void setRoute(uint32_t id) override { routes.push_back(id); }
    void showAgent(const string& address) override { agents.push_back(address.c_str()); }
    std::vector<uint32_t> routes;
    std::vector<std::string> agents;
    bool startSession(const nv::message& p, DescriptorList* l) override
    {
        started = p;
        // Kept as a bare pointer without a reference, so a test should read it while its road
        // still exists.
        startedList = l;
        ++sessions;
        return sessionStarts;
    }

    // The connection's event as the transport gives it.
    void connectionEvent(uint32_t state, const char* text = "")
    {
        // The state is set before the event goes out, since the road may ask connectionOpen while
        // handling it.
        open = state != 0;
        // Handling the event can lead to dropConnection, which clears the member; the local
        // reference keeps the listener alive until onEvent returns. After a drop there is no
        // listener and the event goes nowhere.
        Reference<EventListener> l = connection;
        Reference<IEvent> e(new ConnectionEvent(state, string(text)));
        if (l)
            l->onEvent(e);
    }
    // With noAnswer true the device stayed silent, with false it answered but the proof of the
    // password failed.
    void kexEvent(bool noAnswer)
    {
        Reference<EventListener> l = kex;
        deliverConnectEvent(l, false, noAnswer);
    }
    // Fires the oldest timer; false when none runs.
    bool fire()
    {
        if (timers.empty())
            return false;
        auto t = timers.begin();
        Reference<EventListener> l = t->second.second;
        // The timer is gone before its listener runs, as each one fires once. The listener may add
        // or remove timers itself, and a countdown does add its next second this way.
        timers.erase(t);
        Reference<IEvent> e(new IEvent());
        l->onEvent(e);
        return true;
    }

    ScratchFolder app;
    Reference<RequestDesk> desk = new RequestDesk();
    std::vector<std::string> statuses, errors, opened, logins, browsed;
    std::vector<bool> fetchKinds;
    std::vector<Reference<FakeFetch>> fetches;
    Reference<EventListener> connection, kex;
    std::map<uint32_t, std::pair<uint32_t, Reference<EventListener>>> timers;
    uint32_t nextTimer = 1, tick = 1000;
    bool busy = false, retrying = false, reconnectShown = false, open = false, sessionStarts = true;
    int drops = 0, kept = 0, legacySessions = 0, sessions = 0;
    nv::message started;
    DescriptorList* startedList = nullptr;
};

// Sets the three fields a login needs and nothing else, so a test that cares about reconnecting,
// new windows or an agent adds that field itself.
nv::message launch(const char* address, const char* user = "admin", const char* password = "secret")
{
    nv::message m;
    m.setString(PARAM_ADDRESS, string(address));
    m.setString(PARAM_LOGIN, string(user));
    m.setString(PARAM_PASSWORD, string(password));
    return m;
}

nv::message errorReply(uint32_t code)
{
    nv::message m;
    // A field key joins the type bits with the field's id, so the same id under another type would
    // be a different field.
    m.setU32(nv::FIELD_U32 | SYS_STATUS, STATUS_ERROR);
    m.setU32(nv::FIELD_U32 | SYS_ERRNO, code);
    return m;
}

// The sizes 3 and 4 add up to the 7 bytes that the progress line names as the total. They do not
// describe the bodies served below, which are longer once packed.
const char ROAD_LIST[] = "{name:'quenlib.jg',version:'7',size:3,crc:9},{name:'a.jg',version:'7',size:4,crc:5},";

// The host comes first because the road is built on its address; the road is then also destroyed
// before it.
struct Road {
    FakeHost host;
    Reference<LoginRoad> road = new LoginRoad(&host);

    // Up to the login request of the secure login.
    void toLogin(const char* address = "10.0.0.1")
    {
        road->connect(launch(address));
        host.connectionEvent(1);
        ASSERT_TRUE(host.fire()); // the step after the connect
    }
    // Fetch it anew after an answer, because the road may send its next request from within that
    // call.
    RequestDesk::Request& lastRequest() { return host.desk->requests.back(); }
};

std::string gz(const std::string& text)
{
    Bytes b = gzipOf(text);
    return std::string(b.begin(), b.end());
}

// The list, then each file, as the device would send them.
void serveFiles(Road& r)
{
    // One fetch object carries the list and both files. Every finish runs the road's listener,
    // which starts the next file before finish returns, so the calls can follow each other
    // directly.
    FakeFetch& f = *r.host.fetches.back();
    f.finish(ROAD_LIST);
    // Time passes once, between the list and the first file, and that allows one progress line.
    // The second file arrives at the same tick and adds none.
    r.host.tick += 600;
    f.finish(gz("[{n:1}]"));
    f.finish(gz("[{n:2}]"));
}

TEST(LoginRoad, SecureLoginDownloadThenTheSession)
{
    Road r;
    // A port in the address is kept; without one the other tests see 8291.
    r.road->connect(launch("10.0.0.1:8729"));
    EXPECT_EQ(std::vector<std::string>({"10.0.0.1:8729"}), r.host.opened);
    EXPECT_EQ("Connecting to 10.0.0.1:8729...", r.host.statuses.back());
    EXPECT_TRUE(r.host.busy);
    r.host.connectionEvent(1);
    EXPECT_EQ("Logging in...", r.host.statuses.back());
    ASSERT_TRUE(r.host.fire());
    EXPECT_EQ(std::vector<std::string>({"admin/secret"}), r.host.logins);
    // The login request is already at the desk in the same step that starts the key exchange; it
    // does not wait for an event of the exchange.
    ASSERT_EQ(1u, r.host.desk->requests.size());
    EXPECT_EQ(7u, r.lastRequest().command);
    EXPECT_EQ(std::vector<uint32_t>({13, 4, IHandler::NO_HANDLER}), r.host.desk->paths.back());

    nv::message info;
    // This field is the lowest program version the device accepts. 3.41 goes on to the download,
    // 3.42 stops the login in the failure test below.
    info.setString(0x20000016, string("3.41"));
    // A field of the login reply that the road has to pass on: it is looked for again in the
    // session's parameters.
    info.setString(0x20000015, string("board"));
    r.host.desk->answer(info);
    EXPECT_EQ(LoginRoad::DOWNLOAD, r.road->stage());
    EXPECT_EQ("Downloading descriptors...", r.host.statuses.back());
    ASSERT_EQ(1u, r.host.fetches.size());
    EXPECT_FALSE(r.host.fetchKinds[0]) << "the file handler's requests in a secure session";
    size_t before = r.host.statuses.size();
    serveFiles(r);
    // One progress line: the second file came without time passing.
    std::vector<std::string> progress(r.host.statuses.begin() + before, r.host.statuses.end());
    ASSERT_EQ(1u, progress.size());
    EXPECT_EQ(0u, progress[0].find("Downloading descriptors ")) << progress[0];
    // The amount received and the speed are left out of the check; the total of 7 comes from the
    // sizes in the list.
    EXPECT_NE(std::string::npos, progress[0].find(" of 7 B at ")) << progress[0];
    ASSERT_TRUE(r.host.fire()); // the step after the list
    EXPECT_EQ(LoginRoad::STARTED, r.road->stage()) << (r.host.errors.empty() ? "" : r.host.errors.back());
    EXPECT_EQ(1, r.host.sessions);
    EXPECT_EQ("board", std::string(r.host.started.getString(0x20000015, string()).c_str()));
    // Two files were fetched; the list itself is not counted.
    EXPECT_EQ(2u, r.host.startedList->fetchedCount());
    EXPECT_TRUE(r.host.errors.empty());
}

// The point at which a case of the next test breaks the road, roughly in the order in which the
// road gets there.
enum Turn {
    KEX_PROOF_FAILS,
    KEX_SILENT,
    KEX_CLOSED,
    LOGIN_ERROR,
    NEWER_NEEDED,
    SESSION_FAILS,
    LOST_IN_DOWNLOAD,
    LIST_FAILS
};

TEST(LoginRoad, FailuresEndIdleWithTheirText)
{
    struct Case {
        Turn turn;
        const char* error;
    } cases[] = {
        {KEX_PROOF_FAILS, "wrong username or password"},
        {KEX_SILENT,
         "router does not support secure connection, please enable Legacy Mode if you want to connect anyway"},
        {KEX_CLOSED, "Router refused connection"},
        {LOGIN_ERROR, "wrong username or password"},
        {NEWER_NEEDED, "router requires newer zorvel, please upgrade"},
        {SESSION_FAILS, "Could not start plugins"},
        {LOST_IN_DOWNLOAD, "lost connection to 10.0.0.1 Reason:reset by peer"},
        {LIST_FAILS, "could not fetch index"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        Road r;
        r.toLogin();
        switch (c.turn) {
        case KEX_PROOF_FAILS: r.host.kexEvent(false); break;
        case KEX_SILENT: r.host.kexEvent(true); break;
        // The same silence as KEX_SILENT, but on a link that closed first. That changes the text
        // from missing secure support to a refused connection.
        case KEX_CLOSED:
            r.host.connectionEvent(0, "closed");
            r.host.kexEvent(true);
            break;
        case LOGIN_ERROR: r.host.desk->answer(errorReply(0xFE0009)); break;
        case NEWER_NEEDED: {
            nv::message info;
            info.setString(0x20000016, string("3.42"));
            r.host.desk->answer(info);
            break;
        }
        case SESSION_FAILS:
            // Must be set before the last fire, which is the step that asks the host to start the
            // session.
            r.host.sessionStarts = false;
            r.host.desk->answer(nv::message());
            serveFiles(r);
            r.host.fire();
            break;
        case LOST_IN_DOWNLOAD:
            // An empty reply counts as a successful login. It names no minimum version, so there
            // is nothing to compare.
            r.host.desk->answer(nv::message());
            // Once logged in, a loss ends the road with an error and the transport's reason.
            // Before the connection stands, the same event starts a retry countdown instead, as
            // the countdown test shows.
            r.host.connectionEvent(0, "reset by peer");
            break;
        case LIST_FAILS:
            r.host.desk->answer(nv::message());
            // The transfer's own text, "no list", is not shown; for the list the road puts its
            // fixed text in its place.
            r.host.fetches.back()->finish("", "no list");
            r.host.fire();
            break;
        }
        // Fatal, because the next line reads the first error and must not do so in an empty
        // vector.
        ASSERT_EQ(1u, r.host.errors.size());
        EXPECT_EQ(c.error, r.host.errors[0]);
        EXPECT_FALSE(r.host.busy);
        EXPECT_EQ(LoginRoad::IDLE, r.road->stage());
        // Holds for the cases where the link closed by itself too: the road still has to let go of
        // its side, and does so once.
        EXPECT_EQ(1, r.host.drops);
        EXPECT_TRUE(r.host.timers.empty());
        // Late events change nothing.
        r.host.kexEvent(true);
        r.host.connectionEvent(0);
        EXPECT_EQ(1u, r.host.errors.size());
    }
}

TEST(LoginRoad, AddressesThatConnectNothing)
{
    Road r;
    // The colons fit neither a host with a port nor a MAC address, so the road reports an error
    // and opens nothing.
    r.road->connect(launch("fe80::1"));
    EXPECT_EQ(std::vector<std::string>({"invalid address - fe80::1"}), r.host.errors);
    EXPECT_TRUE(r.host.opened.empty());
    // A web address goes to the browser as given.
    const std::string page = std::string("http://") + "10.0.0.1/";
    r.road->connect(launch(page.c_str()));
    EXPECT_EQ(std::vector<std::string>({page}), r.host.browsed);
    EXPECT_TRUE(r.host.opened.empty());
    r.road->connect(launch(""));
    EXPECT_TRUE(r.host.opened.empty());
    // The colons of a MAC address are not taken for a port separator: the default port 8291 is
    // added and the connection is marked as one by MAC.
    r.road->connect(launch("00:0C:42:01:02:03"));
    EXPECT_EQ(std::vector<std::string>({"00:0C:42:01:02:03:8291 mac"}), r.host.opened);
}

TEST(LoginRoad, LegacyModeLogsInWithTheChallengeAndFetchesOnChannelTwo)
{
    Road r;
    r.road->setLegacyMode(true);
    r.toLogin();
    r.host.open = true;
    // The silence that is an error with Legacy Mode off is the signal to fall back here. The link
    // stays in use and the road asks for a challenge on it.
    r.host.kexEvent(true);
    EXPECT_EQ(1, r.host.legacySessions);
    // The desk keeps cancelled requests in its list, so index 0 is still the secure login's and
    // the challenge request is the second.
    EXPECT_TRUE(r.host.desk->requests[0].cancelled) << "the secure login's request is dropped";
    ASSERT_EQ(2u, r.host.desk->requests.size());
    EXPECT_EQ(4u, r.lastRequest().command);
    nv::message challenge;
    const unsigned char bytes[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    challenge.setRaw(0x30000009, nv::byte_vector(bytes, bytes + 16));
    r.host.desk->answer(challenge);
    ASSERT_EQ(3u, r.host.desk->requests.size());
    const nv::message& answer = r.lastRequest().msg;
    EXPECT_EQ(1u, r.lastRequest().command);
    EXPECT_EQ("admin", std::string(answer.getString(0x20000001, string()).c_str()));
    // The digest covers a zero byte, the password and the challenge: 1 + 6 + 16 = 23 bytes for
    // "secret". The order is part of the result, and the length has to be passed along because the
    // text begins with a zero.
    std::string input(1, '\0');
    input += "secret";
    input.append(reinterpret_cast<const char*>(bytes), 16);
    string expected = md5(string(input.data(), static_cast<uint32_t>(input.size())));
    nv::byte_vector response = answer.getRaw(0x3000000A, nv::byte_vector());
    // Both sides are built with their lengths, since a digest may contain zero bytes that would
    // cut a C string short.
    EXPECT_EQ(std::string(expected.data(), expected.length()), std::string(response.begin(), response.end()));
    r.host.desk->answer(nv::message());
    ASSERT_EQ(1u, r.host.fetchKinds.size());
    EXPECT_TRUE(r.host.fetchKinds[0]) << "files on channel 2 in a legacy session";

    // A challenge reply without a challenge.
    Road bad;
    bad.road->setLegacyMode(true);
    bad.toLogin();
    bad.host.open = true;
    bad.host.kexEvent(true);
    // The reply carries no error status, so the road has to notice the missing field itself
    // instead of answering an empty challenge.
    bad.host.desk->answer(nv::message());
    EXPECT_EQ(std::vector<std::string>({"could not start authentication"}), bad.host.errors);
}

TEST(LoginRoad, RetryCountdownOneAtATimeUntilCancel)
{
    Road r;
    r.road->connect(launch("10.0.0.1"));
    // The connection never stood, so this is a failed attempt: the road counts down and tries
    // again rather than ending with an error.
    r.host.connectionEvent(0, "connection refused");
    EXPECT_EQ("could not connect to 10.0.0.1 Reason:connection refused. Will retry in 5 seconds",
              r.host.statuses.back());
    EXPECT_TRUE(r.host.retrying);
    EXPECT_EQ(1u, r.host.timers.size());
    // The countdown is a chain of one-second timers, not one of five seconds, so that the text can
    // change with each.
    EXPECT_EQ(1000u, r.host.timers.begin()->second.first);
    // A second failure event never starts a second countdown.
    r.host.connectionEvent(0, "again");
    EXPECT_EQ(1u, r.host.timers.size());
    // Four timers bring the text from 5 down to 1 without an attempt. The fifth, fired after the
    // loop, opens the second connection, which makes five full seconds.
    for (int left = 4; left >= 1; --left) {
        ASSERT_TRUE(r.host.fire());
        EXPECT_EQ("could not connect to 10.0.0.1 Reason:connection refused. Will retry in " + std::to_string(left) +
                      " seconds",
                  r.host.statuses.back());
        EXPECT_EQ(1u, r.host.opened.size()) << "no attempt before the full interval";
    }
    ASSERT_TRUE(r.host.fire());
    EXPECT_EQ(2u, r.host.opened.size());
    EXPECT_EQ(LoginRoad::CONNECTING, r.road->stage());

    // Cancel during the countdown stops it.
    r.host.connectionEvent(0, "connection refused");
    EXPECT_EQ(1u, r.host.timers.size());
    r.road->cancel();
    EXPECT_TRUE(r.host.timers.empty());
    EXPECT_FALSE(r.host.retrying);
    EXPECT_FALSE(r.host.busy);
    EXPECT_EQ(2u, r.host.opened.size());
}

// A session that loses its connection: with Auto Reconnect a countdown to a
// new connect, without it the time since the loss until "Reconnect".
// The started session takes the connection: the road hears no more of it,
// and neither its end nor a later disconnect of the road closes it.
TEST(LoginRoad, TheSessionTakesTheConnection)
{
    Road r;
    r.road->connect(launch("10.0.0.1"));
    r.host.connectionEvent(1);
    ASSERT_TRUE(r.host.fire());
    r.host.desk->answer(nv::message());
    serveFiles(r);
    ASSERT_TRUE(r.host.fire());
    ASSERT_EQ(LoginRoad::STARTED, r.road->stage());
    EXPECT_EQ(1, r.host.sessions);
    // The host keeps its listener after keepConnection, so a drop by the road would still be
    // counted. That gives the zero drops here and after disconnect their meaning.
    EXPECT_EQ(1, r.host.kept);
    EXPECT_EQ(0, r.host.drops);
    EXPECT_TRUE(r.host.timers.empty());

    r.road->disconnect();
    EXPECT_EQ(0, r.host.drops) << "the session's connection stays";
    EXPECT_TRUE(r.host.timers.empty());
    EXPECT_EQ(1u, r.host.opened.size());

    // A session that cannot start leaves the connection with the road,
    // which drops it.
    Road failing;
    failing.host.sessionStarts = false;
    failing.road->connect(launch("10.0.0.1"));
    failing.host.connectionEvent(1);
    ASSERT_TRUE(failing.host.fire());
    failing.host.desk->answer(nv::message());
    serveFiles(failing);
    ASSERT_TRUE(failing.host.fire());
    // The connection is handed to the session only after a successful start, so here the road
    // still owns it and drops it once.
    EXPECT_EQ(0, failing.host.kept);
    EXPECT_EQ(1, failing.host.drops);
    ASSERT_FALSE(failing.host.errors.empty());
    EXPECT_EQ("Could not start plugins", failing.host.errors.back());
}

// "Open In New Window": the logged-in session goes to a child instead of a
// window here; this side then lets go of the link (closing its handle only)
// and is idle again. What the child gets does not ask for another child.
TEST(LoginRoad, OpenInNewWindowHandsTheSessionOverAndGoesIdle)
{
    Road r;
    nv::message params = launch("10.0.0.1");
    params.setBool(PARAM_OPEN_IN_NEW_WINDOW, true);
    r.road->connect(params);
    r.host.connectionEvent(1);
    ASSERT_TRUE(r.host.fire());
    r.host.desk->answer(nv::message());
    serveFiles(r);
    // A value unlike the ticks during the download, so the check below can tell the moment of the
    // hand-over from an earlier one.
    r.host.tick = 98765;
    ASSERT_TRUE(r.host.fire());
    EXPECT_EQ(1, r.host.handOvers);
    EXPECT_EQ(98765u, r.host.handedOver.getU32(PARAM_HAND_OVER_TICK, 0))
        << "the child counts its start from the hand-over";
    EXPECT_EQ(0, r.host.sessions) << "no session window in this process";
    // The parent drops its connection instead of handing it to a session here, so there is one
    // drop and nothing kept.
    EXPECT_EQ(0, r.host.kept);
    EXPECT_EQ(1, r.host.drops) << "this side's handle of the link goes";
    EXPECT_EQ(LoginRoad::IDLE, r.road->stage());
    EXPECT_FALSE(r.host.busy);
    EXPECT_TRUE(r.host.errors.empty());
    // The flag is taken out altogether, not set to false.
    EXPECT_FALSE(r.host.handedOver.hasBool(PARAM_OPEN_IN_NEW_WINDOW));
    EXPECT_TRUE(r.host.handedOver.hasBool(PARAM_LEGACY));
    // The default of true would show up if the field were missing: the child must be told
    // explicitly that the login was not a legacy one.
    EXPECT_FALSE(r.host.handedOver.getBool(PARAM_LEGACY, true));
    EXPECT_STREQ("admin", r.host.handedOver.getString(PARAM_LOGIN, string()).c_str());
    EXPECT_TRUE(r.host.timers.empty());
}

// A loader started for a session lost elsewhere shows the same display
// without a connection of its own, and the session it logs in to again is
// not taken for a lost one.
TEST(LoginRoad, StartedForALostSession)
{
    for (bool autoReconnect : {true, false}) {
        SCOPED_TRACE(autoReconnect ? "Auto Reconnect" : "no Auto Reconnect");
        Road r;
        nv::message params = launch("10.0.0.1");
        params.setBool(PARAM_AUTO_RECONNECT, autoReconnect);
        // Both flags are set at the start so that the end of the test can show neither reaches the
        // session after the new login.
        params.setBool(PARAM_SESSION_LOST, true);
        params.setBool(PARAM_OPEN_IN_NEW_WINDOW, true);
        r.road->showLostSession(params);
        EXPECT_TRUE(r.host.busy);
        EXPECT_TRUE(r.host.opened.empty());
        EXPECT_EQ(0, r.host.drops);
        // Either way one timer runs: it counts down to the next attempt, or it renews the time
        // since the loss.
        ASSERT_EQ(1u, r.host.timers.size());
        if (autoReconnect) {
            EXPECT_EQ(LoginRoad::RETRYING, r.road->stage());
            EXPECT_EQ("Router 10.0.0.1 has been disconnected. Will retry in 5 seconds", r.host.statuses.back());
            EXPECT_FALSE(r.host.reconnectShown);
            // Four ticks go from 5 to 1 with nothing opened; the fifth, fired below, connects.
            for (int tick = 0; tick < 4; ++tick)
                ASSERT_TRUE(r.host.fire());
            EXPECT_EQ("Router 10.0.0.1 has been disconnected. Will retry in 1 seconds", r.host.statuses.back());
            EXPECT_TRUE(r.host.opened.empty());
            ASSERT_TRUE(r.host.fire());
        } else {
            EXPECT_EQ(LoginRoad::LOST, r.road->stage());
            EXPECT_TRUE(r.host.reconnectShown);
            EXPECT_EQ("Router 10.0.0.1 has been disconnected 00:00:00 ago", r.host.statuses.back());
            // The elapsed time comes from the tick count, not from the number of timers fired:
            // 2000 ms give 00:00:02 after a single timer.
            r.host.tick += 2000;
            ASSERT_TRUE(r.host.fire());
            EXPECT_EQ("Router 10.0.0.1 has been disconnected 00:00:02 ago", r.host.statuses.back());
            EXPECT_TRUE(r.host.opened.empty()) << "no connect before Reconnect";
            r.road->reconnect();
            EXPECT_FALSE(r.host.reconnectShown);
        }
        // From here both ways are the same: one ordinary connection with the default port,
        // followed by the full login.
        EXPECT_EQ(std::vector<std::string>({"10.0.0.1:8291"}), r.host.opened);
        ASSERT_EQ(LoginRoad::CONNECTING, r.road->stage());
        r.host.connectionEvent(1);
        ASSERT_TRUE(r.host.fire());
        r.host.desk->answer(nv::message());
        serveFiles(r);
        ASSERT_TRUE(r.host.fire());
        ASSERT_EQ(LoginRoad::STARTED, r.road->stage());
        EXPECT_EQ(1, r.host.sessions);
        EXPECT_FALSE(r.host.started.getBool(PARAM_SESSION_LOST, false));
        EXPECT_FALSE(r.host.started.getBool(PARAM_OPEN_IN_NEW_WINDOW, false));
        EXPECT_STREQ("admin", r.host.started.getString(PARAM_LOGIN, string()).c_str());
    }
}

TEST(LoginRoad, LocalFilesSkipTheDownloadAndASkinIsFetched)
{
    Road local;
    nv::message params = launch("10.0.0.1");
    params.setStringArray(PARAM_LOCAL_FILES, vector<string>(1, string("x.jg")));
    local.road->connect(params);
    local.host.connectionEvent(1);
    local.host.fire();
    local.host.desk->answer(nv::message());
    EXPECT_TRUE(local.host.fetches.empty());
    // The session starts from within the login's answer. No timer has to fire in between, unlike
    // after a download.
    EXPECT_EQ(1, local.host.sessions);

    Road skinned;
    skinned.toLogin();
    nv::message info;
    // The reply gives the bare name of the skin; the road makes the path "skins/dark.json" of it.
    info.setString(0x20000018, string("dark"));
    skinned.host.desk->answer(info);
    serveFiles(skinned);
    // The first object fetched the list and both files. The skin gets a second one, once the
    // descriptors are complete.
    ASSERT_EQ(2u, skinned.host.fetches.size());
    EXPECT_EQ("Downloading skin...", skinned.host.statuses.back());
    EXPECT_EQ(std::vector<std::string>({"skins/dark.json"}), skinned.host.fetches[1]->names);
    EXPECT_FALSE(skinned.host.fetchKinds[1]);
    // The skin is sent unpacked, unlike the descriptors, and reaches the session's parameters as
    // the same bytes.
    skinned.host.fetches[1]->finish("{colors:{}}");
    ASSERT_TRUE(skinned.host.fire());
    EXPECT_EQ(LoginRoad::STARTED, skinned.road->stage());
    nv::byte_vector skin = skinned.host.started.getRaw(PARAM_SKIN, nv::byte_vector());
    EXPECT_EQ("{colors:{}}", std::string(skin.begin(), skin.end()));
}

// Up to the agent held: "+r" login, Vinex started.
void toAgent(Road& r, const char* address = "10.0.0.5")
{
    nv::message agent = launch(address);
    agent.setBool(PARAM_OPEN_IN_NEW_WINDOW, true);
    r.road->connectToAgent(agent);
    r.host.connectionEvent(1);
    ASSERT_TRUE(r.host.fire());
    r.host.desk->answer(nv::message()); // the login reply
    ASSERT_EQ(9u, r.lastRequest().command);
    r.host.desk->answer(nv::message());
}

// The id is the route that later requests are sent through. The flag says which login the device
// gets: true leads to the login request with command 7, false to the challenge request with
// command 4.
nv::message routeReply(uint32_t id, bool secure)
{
    nv::message m;
    m.setU32(STD_ID | nv::FIELD_U32, id);
    m.setBool(6 | nv::FIELD_BOOL, secure);
    return m;
}

// Each answer to the agent's Vinex start: held, or a failure with its text
// that drops the agent's connection.
TEST(LoginRoad, VinexStartAnswersGiveTheAgentOrTheirText)
{
    enum { OK, STATE_ON, STATE_OFF, STATE_ERROR, NOT_ENABLED, OTHER };
    struct Case {
        int turn;
        const char* error; // null: the agent is held
    } cases[] = {
        {OK, nullptr},
        {STATE_ON, nullptr},
        {STATE_OFF, "Vinex is not enabled on the router"},
        {STATE_ERROR, "router does not support Vinex"},
        {NOT_ENABLED, "Vinex is not enabled on the router"},
        {OTHER, "router does not support Vinex"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.turn);
        Road r;
        nv::message agent = launch("10.0.0.5");
        agent.setBool(PARAM_OPEN_IN_NEW_WINDOW, true);
        r.road->connectToAgent(agent);
        r.host.connectionEvent(1);
        ASSERT_TRUE(r.host.fire());
        // The user name gets "+r" for the login to an agent, while the password stays as given.
        EXPECT_EQ(std::vector<std::string>({"admin+r/secret"}), r.host.logins);
        nv::message info;
        info.setString(0x20000016, string("9.99")); // no version check for an agent
        r.host.desk->answer(info);
        ASSERT_EQ(9u, r.lastRequest().command);
        EXPECT_EQ(std::vector<uint32_t>({127, 2, IHandler::NO_HANDLER}), r.host.desk->paths.back());
        EXPECT_TRUE(r.lastRequest().msg.isEmpty());
        switch (c.turn) {
        case OK: r.host.desk->answer(nv::message()); break;
        case STATE_ON:
        case STATE_OFF:
        case STATE_ERROR: {
            // Being refused the start does not settle the matter, as Vinex may be running already.
            // The road then asks for the state, and its flag decides: true holds the agent, false
            // gives the "not enabled" text.
            r.host.desk->answer(errorReply(ERROR_NOTALLOWED));
            ASSERT_EQ(CMD_GET, r.lastRequest().command);
            EXPECT_EQ(std::vector<uint32_t>({127, 2, IHandler::NO_HANDLER}), r.host.desk->paths.back());
            nv::message state;
            state.setBool(1 | nv::FIELD_BOOL, c.turn == STATE_ON);
            r.host.desk->answer(c.turn == STATE_ERROR ? errorReply(ERROR_NOTIMP) : state);
            break;
        }
        // This code is final and gives its text at once, without the question about the state.
        case NOT_ENABLED: r.host.desk->answer(errorReply(ERROR_FAILED)); break;
        case OTHER: r.host.desk->answer(errorReply(ERROR_NOTIMP)); break;
        }
        EXPECT_FALSE(r.host.busy);
        if (c.error) {
            EXPECT_EQ(std::vector<std::string>({c.error}), r.host.errors);
            EXPECT_FALSE(r.road->agentHeld());
            EXPECT_EQ(LoginRoad::IDLE, r.road->stage());
            EXPECT_EQ(1, r.host.drops);
            EXPECT_TRUE(r.host.agents.empty());
            continue;
        }
        EXPECT_TRUE(r.host.errors.empty());
        EXPECT_TRUE(r.road->agentHeld());
        EXPECT_EQ(LoginRoad::AGENT, r.road->stage());
        EXPECT_EQ(0, r.host.drops);
        EXPECT_EQ(std::vector<std::string>({"10.0.0.5"}), r.host.agents);
        EXPECT_EQ("10.0.0.5", std::string(r.road->agentParameters().getString(PARAM_ADDRESS, string()).c_str()));
        // An agent is no session, so the wish for a window of its own is not kept with its
        // parameters.
        EXPECT_FALSE(r.road->agentParameters().hasField(PARAM_OPEN_IN_NEW_WINDOW));
        EXPECT_EQ(0, r.host.sessions);
        EXPECT_TRUE(r.host.fetches.empty()) << "an agent's descriptors are not fetched";
    }
}

// With the agent held, a device is reached by MAC address through a route
// the agent gives: the route's failures leave the agent held, a route ends
// with the device's session, and the agent's loss ends it all.
TEST(LoginRoad, DevicesBehindTheAgentAreReachedThroughRoutes)
{
    Road r;
    toAgent(r);
    ASSERT_TRUE(r.road->agentHeld());
    // Taken to show that an address without a MAC is refused on this side, before the agent is
    // asked for anything.
    const size_t requestsBefore = r.host.desk->requests.size();

    // With an agent held, the same connect call goes through it. Devices behind it are named by
    // MAC address, so an IP address is an error that leaves the agent as it was.
    r.road->connect(launch("10.0.0.1"));
    EXPECT_EQ(std::vector<std::string>({"bad VINEX address"}), r.host.errors);
    EXPECT_EQ(requestsBefore, r.host.desk->requests.size());
    EXPECT_TRUE(r.road->agentHeld());

    struct Refusal {
        uint32_t code;
        const char* error;
    } refusals[] = {{ERROR_NOTALLOWED, "wrong username or password"},
                    {ERROR_FAILED, "could not start vinex connection"}};
    for (const Refusal& f : refusals) {
        r.road->connect(launch("00:0C:42:01:02:03", "ops", "pw"));
        EXPECT_TRUE(r.host.busy);
        ASSERT_EQ(2001u, r.lastRequest().command);
        EXPECT_EQ(std::vector<uint32_t>({2, IHandler::NO_HANDLER}), r.host.desk->paths.back());
        const nv::message& ask = r.lastRequest().msg;
        // The address travels as six raw bytes, not as the text with its colons.
        const unsigned char mac[6] = {0x00, 0x0C, 0x42, 0x01, 0x02, 0x03};
        EXPECT_EQ(nv::byte_vector(mac, mac + 6), ask.getRaw(0x30000004, nv::byte_vector()));
        EXPECT_TRUE(ask.getBool(6 | nv::FIELD_BOOL, false));
        EXPECT_EQ("ops", std::string(ask.getString(0x20000007, string()).c_str()));
        EXPECT_EQ("pw", std::string(ask.getString(0x20000008, string()).c_str()));
        EXPECT_EQ(ILoginRoadHost::NO_ROUTE, r.host.routes.back()) << "the request goes to the agent";
        r.host.desk->answer(errorReply(f.code));
        EXPECT_EQ(f.error, r.host.errors.back());
        EXPECT_FALSE(r.host.busy);
        EXPECT_TRUE(r.road->agentHeld());
        EXPECT_EQ(LoginRoad::AGENT, r.road->stage());
    }
    EXPECT_EQ(std::vector<std::string>({"10.0.0.5:8291"}), r.host.opened) << "no connection of its own";
    EXPECT_EQ(0, r.host.drops);

    // A route to a device with the legacy login: its challenge request.
    r.road->connect(launch("00:0C:42:01:02:04"));
    // The route is set before the device's login begins, so that the challenge request goes to the
    // device and not to the agent.
    r.host.desk->answer(routeReply(41, false));
    EXPECT_EQ(41u, r.host.routes.back());
    EXPECT_EQ(4u, r.lastRequest().command);
    EXPECT_EQ(std::vector<uint32_t>({13, 4, IHandler::NO_HANDLER}), r.host.desk->paths.back());
    r.road->cancel();
    EXPECT_EQ(ILoginRoadHost::NO_ROUTE, r.host.routes.back());
    EXPECT_TRUE(r.road->agentHeld());

    // The secure login through the route, then the device's descriptors.
    const size_t agentsBefore = r.host.agents.size();
    r.road->connect(launch("00:0C:42:01:02:03", "ops", "pw"));
    r.host.desk->answer(routeReply(77, true));
    EXPECT_EQ(77u, r.host.routes.back());
    EXPECT_EQ(7u, r.lastRequest().command);
    // The login request goes out directly after the route reply; startSecureLogin is not called a
    // second time.
    EXPECT_EQ(std::vector<std::string>({"admin+r/secret"}), r.host.logins) << "no key exchange of the agent again";
    r.host.desk->answer(nv::message());
    EXPECT_EQ(LoginRoad::DOWNLOAD, r.road->stage());
    // The device's parameters carry the agent's as a nested message, which is what a reconnect
    // needs to find the way again.
    EXPECT_EQ("10.0.0.5", std::string(r.road->parameters()
                                          .getMessage(PARAM_VINEX_ROUTE, nv::message())
                                          .getString(PARAM_ADDRESS, string())
                                          .c_str()));
    // Leaving the device: the route goes, the agent stays, its list anew.
    r.road->cancel();
    EXPECT_EQ(ILoginRoadHost::NO_ROUTE, r.host.routes.back());
    EXPECT_EQ(LoginRoad::AGENT, r.road->stage());
    EXPECT_EQ(agentsBefore + 1, r.host.agents.size());
    EXPECT_EQ("10.0.0.5", r.host.agents.back());
    EXPECT_EQ(0, r.host.drops);

    // The agent's link ends.
    r.host.connectionEvent(0, "reset");
    EXPECT_EQ("disconnected from Vinex", r.host.errors.back());
    EXPECT_EQ("", r.host.agents.back());
    EXPECT_FALSE(r.road->agentHeld());
    EXPECT_EQ(LoginRoad::IDLE, r.road->stage());
    EXPECT_EQ(1, r.host.drops);
    EXPECT_FALSE(r.host.busy);

    // "Disconnect From Vinex" alike, without a text.
    Road other;
    toAgent(other);
    other.road->disconnectFromAgent();
    EXPECT_TRUE(other.host.errors.empty());
    EXPECT_EQ(std::vector<std::string>({"10.0.0.5", ""}), other.host.agents);
    EXPECT_EQ(1, other.host.drops);
    EXPECT_FALSE(other.road->agentHeld());
}

// A device with a saved agent: the agent first ("+r", Vinex started), then
// at once the route to the device, whose parameters name the agent.
TEST(LoginRoad, AnAgentAsTheFirstHop)
{
    Road r;
    // The agent's parameters come first, the device's second. The device has to wait until the
    // agent is logged in and Vinex runs.
    r.road->connectThroughAgent(launch("10.0.0.5", "admin", "a"), launch("00:0C:42:01:02:03", "ops", "pw"));
    EXPECT_EQ(std::vector<std::string>({"10.0.0.5:8291"}), r.host.opened);
    r.host.connectionEvent(1);
    ASSERT_TRUE(r.host.fire());
    EXPECT_EQ(std::vector<std::string>({"admin+r/a"}), r.host.logins);
    r.host.desk->answer(nv::message());
    r.host.desk->answer(nv::message()); // Vinex started
    // The route request follows by itself, with no further connect call, and carries the device's
    // user rather than the agent's.
    ASSERT_EQ(2001u, r.lastRequest().command);
    EXPECT_EQ("ops", std::string(r.lastRequest().msg.getString(0x20000007, string()).c_str()));
    EXPECT_TRUE(r.host.agents.empty()) << "the agent's list is not shown for a hop";
    r.host.desk->answer(routeReply(5, true));
    r.host.desk->answer(nv::message());
    EXPECT_EQ(LoginRoad::DOWNLOAD, r.road->stage());
    const nv::message route = r.road->parameters().getMessage(PARAM_VINEX_ROUTE, nv::message());
    EXPECT_EQ("10.0.0.5", std::string(route.getString(PARAM_ADDRESS, string()).c_str()));
    // The road's parameters are the device's again; the agent appears in them only as the route.
    EXPECT_EQ("00:0C:42:01:02:03", std::string(r.road->parameters().getString(PARAM_ADDRESS, string()).c_str()));

    // The legacy login to an agent carries the agent mark.
    Road legacy;
    legacy.road->setLegacyMode(true);
    legacy.road->connectToAgent(launch("10.0.0.5"));
    legacy.host.connectionEvent(1);
    ASSERT_TRUE(legacy.host.fire());
    legacy.host.open = true;
    legacy.host.kexEvent(true);
    nv::message challenge;
    // The other fifteen bytes are zero. The content does not matter here, as the check is for the
    // mark in the answer and not for its digest.
    const unsigned char bytes[16] = {1};
    challenge.setRaw(0x30000009, nv::byte_vector(bytes, bytes + 16));
    legacy.host.desk->answer(challenge);
    ASSERT_EQ(1u, legacy.lastRequest().command);
    // The default of 0 differs from the mark, so an answer without the field fails the check.
    EXPECT_EQ(10u, legacy.lastRequest().msg.getU32(0x08000007, 0));
}

// A session lost on a device behind an agent is connected again through
// that agent: after the countdown, or at "Reconnect".
TEST(LoginRoad, ALostSessionBehindAnAgentGoesThroughTheAgentAgain)
{
    for (bool autoReconnect : {true, false}) {
        SCOPED_TRACE(autoReconnect ? "Auto Reconnect" : "no Auto Reconnect");
        Road r;
        nv::message params = launch("00:0C:42:01:02:03", "ops", "pw");
        params.setBool(PARAM_AUTO_RECONNECT, autoReconnect);
        // This nested message is the sole sign of an agent. Without it the road would connect
        // straight to the device's address.
        params.setMessage(PARAM_VINEX_ROUTE, launch("10.0.0.5", "admin", "a"));
        r.road->showLostSession(params);
        if (autoReconnect) {
            // Five timers for the five seconds, the last of which makes the attempt. Without Auto
            // Reconnect the call below does the same at once.
            for (int tick = 0; tick < 5; ++tick)
                ASSERT_TRUE(r.host.fire());
        } else {
            r.road->reconnect();
        }
        EXPECT_EQ(std::vector<std::string>({"10.0.0.5:8291"}), r.host.opened);
        r.host.connectionEvent(1);
        ASSERT_TRUE(r.host.fire());
        EXPECT_EQ(std::vector<std::string>({"admin+r/a"}), r.host.logins);
        r.host.desk->answer(nv::message());
        r.host.desk->answer(nv::message()); // Vinex started
        ASSERT_EQ(2001u, r.lastRequest().command);
        // The agent was logged in to with its own name and password; the device's go into the
        // route request.
        EXPECT_EQ("ops", std::string(r.lastRequest().msg.getString(0x20000007, string()).c_str()));
        EXPECT_TRUE(r.road->agentHeld());
    }
}

// "Open In New Window" behind an agent: the agent's link goes to the child
// with the route and the session; this loader lets go of its handle and
// logs in to the agent again for a session and a list of its own.
TEST(LoginRoad, AHandOverBehindTheAgentLogsInToTheAgentAgain)
{
    Road r;
    toAgent(r);
    ASSERT_TRUE(r.road->agentHeld());
    nv::message device = launch("00:0C:42:01:02:03", "ops", "pw");
    device.setBool(PARAM_OPEN_IN_NEW_WINDOW, true);
    r.road->connect(device);
    // The device is logged in to and its files are fetched over the agent's link, so the hand-over
    // concerns that link and no second one.
    r.host.desk->answer(routeReply(77, true));
    r.host.desk->answer(nv::message()); // the device's login reply
    serveFiles(r);
    ASSERT_TRUE(r.host.fire());
    ASSERT_EQ(1, r.host.handOvers);
    EXPECT_EQ(0, r.host.sessions);
    EXPECT_EQ(
        "10.0.0.5",
        std::string(
            r.host.handedOver.getMessage(PARAM_VINEX_ROUTE, nv::message()).getString(PARAM_ADDRESS, string()).c_str()))
        << "the child's session names the agent";
    // Setting NO_ROUTE here would take the route from the child, which goes on using it. That is
    // the difference to cancel, where the route is given up.
    EXPECT_EQ(77u, r.host.routes.back()) << "the route stays with the handed link";
    EXPECT_EQ(1, r.host.drops) << "this side's handle of the agent's link goes";
    EXPECT_FALSE(r.road->agentHeld());

    // The agent again, on a link of this loader's own.
    EXPECT_EQ(std::vector<std::string>({"10.0.0.5:8291", "10.0.0.5:8291"}), r.host.opened);
    EXPECT_TRUE(r.host.busy);
    // This reaches the listener of the second connection, as opening it replaced the one that was
    // dropped.
    r.host.connectionEvent(1);
    ASSERT_TRUE(r.host.fire());
    // The agent's name and password were kept from the first login, so the user is not asked
    // again.
    EXPECT_EQ(std::vector<std::string>({"admin+r/secret", "admin+r/secret"}), r.host.logins);
    r.host.desk->answer(nv::message());
    ASSERT_EQ(9u, r.lastRequest().command);
    r.host.desk->answer(nv::message());
    EXPECT_TRUE(r.road->agentHeld());
    EXPECT_EQ(LoginRoad::AGENT, r.road->stage());
    EXPECT_EQ("10.0.0.5", r.host.agents.back());
    EXPECT_FALSE(r.host.busy);
    EXPECT_TRUE(r.host.errors.empty());
}

} // namespace
