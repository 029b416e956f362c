// The whole login road in the program's own parts against the device peer on
// 127.0.0.1: the connection, the secure or legacy login, the download into
// the cache and the session start, with a stand-in for the loader's window.
#include "tests/net_connection/connection_fixture.h"

#include "api/connection/ilooper.h"
#include "api/connection/system_routing_host.h"
#include "app/download/descriptor_list.h"
#include "app/start/launch_params.h"
#include "api/connection/iconnection.h"
#include "api/connection/iproxy.h"
#include "app/login/login_road.h"
#include "app/login/login_road_system.h"
#include "tests/app_download/peer_road_fixture.h"

#include <memory>

namespace {

// Counts the calls and ignores the nodes, because the tests compare just this number with the
// count of service nodes the peer's set holds.
class CountingServices : public IServiceMaker {
public:
    void makeService(const JSNode&) override { ++count; }
    int count = 0;
};

// The loader's part: what the user would see, and a session start that
// loads the cached descriptors.
class StandIn : public LoginRoadSystem {
public:
    explicit StandIn(const string& app) : LoginRoadSystem(app) {}
    void showStatus(const string& text) override { statuses.push_back(text.c_str()); }
    void showBusy(bool b) override { busy = b; }
    // An error also ends the busy display here, so the idle check after a failure is met by this
    // call alone, without a separate showBusy(false).
    void showError(const string& text) override
    {
        errors.push_back(text.c_str());
        busy = false;
    }
    void showRetrying(bool r) override { retrying = r; }
    void showReconnect(bool) override {}
    void openInBrowser(const string& address) override { browsed.push_back(address.c_str()); }
    // None of the logins in these tests sets PARAM_OPEN_IN_NEW_WINDOW, so this answer plays no
    // part in them.
    bool handOverSession(nv::message&, DescriptorList*) override { return false; }
    void showAgent(const string& address) override { agents.push_back(address.c_str()); }
    bool startSession(const nv::message& params, DescriptorList* list) override
    {
        // Counted before the checks below, so the number tells how often a start was asked for,
        // not how often one succeeded; the failure tests expect zero.
        ++sessions;
        if (params.hasArray(PARAM_LOCAL_FILES))
            return false;
        LoadedFiles loaded;
        // A null list makes the start fail instead of being dereferenced.
        return list && list->loadFiles(&services, loaded);
    }
    std::vector<std::string> statuses, errors, browsed, agents;
    bool busy = false, retrying = false;
    int sessions = 0;
    CountingServices services;
};

class LoginRoadPeerTest : public PeerRoadTest {
protected:
    void SetUp() override
    {
        PeerRoadTest::SetUp();
        // The former host is kept for TearDown: systemHost is a member and dies with the fixture,
        // so the global setting must not go on pointing at it.
        previousHost = setRoutingHost(&systemHost);
    }
    void TearDown() override
    {
        // The order matters: the road stops first, then the session's connection closes, then the
        // road is released before the loader, since it was built on a bare pointer to it. The
        // looper goes after the connections that used it.
        if (road)
            road->disconnect();
        endSession();
        road = nullptr;
        loader.reset();
        destroyLooper();
        setRoutingHost(previousHost);
        pumpFor(50);
    }

    // This overload hides the base's three-argument one, so the call has to name the base class.
    void device(const char* variant) { PeerRoadTest::device(variant, 7, 8); }

    // The started session took the link: it closes it as the session
    // window's end would.
    void endSession()
    {
        if (IConnection* c = getConnection()) {
            // The local reference keeps the connection alive through close and releaseConnection,
            // whatever other references those calls give up.
            Reference<IConnection> hold(c);
            c->close(false, string());
            releaseConnection();
            getLooper()->setProxy(nullptr);
        }
    }

    // Runs the road to its end: the session, or an error.
    void login(const char* password = "secret", bool legacyMode = false)
    {
        // A test may log in several times. The old road is disconnected before its loader is
        // replaced below, because the road object itself lives on until the new one is assigned.
        if (road)
            road->disconnect();
        endSession();
        // Each login gets a new loader on the same app folder, so the descriptors cached by one
        // login are there for the next.
        loader.reset(new StandIn(string(app.path().c_str())));
        road = new LoginRoad(loader.get());
        road->setLegacyMode(legacyMode);
        nv::message params;
        params.setString(PARAM_ADDRESS, string(("127.0.0.1:" + std::to_string(port)).c_str()));
        params.setString(PARAM_LOGIN, string("admin"));
        params.setString(PARAM_PASSWORD, string(password));
        road->connect(params);
        // Running out of time is not reported here: the call simply returns, so a test has to
        // check the stage or the errors itself.
        pumpUntil([&] { return road->stage() == LoginRoad::STARTED || !loader->errors.empty(); }, 20000);
    }

    SystemRoutingHost systemHost;
    IRoutingHost* previousHost = nullptr;
    // Declared before the road, so that it is destroyed after it.
    std::unique_ptr<StandIn> loader;
    Reference<LoginRoad> road;
};

class LoginRoadVariants : public LoginRoadPeerTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(LoginRoadVariants, FirstLoginFetchesEverythingOnceTheNextOnlyTheList)
{
    device(GetParam());
    // A fatal assertion inside device() returns from that function alone; without this check the
    // test would go on without a working peer.
    ASSERT_FALSE(HasFatalFailure());
    login();
    ASSERT_EQ(LoginRoad::STARTED, road->stage()) << (loader->errors.empty() ? "" : loader->errors[0]);
    EXPECT_EQ(1, loader->sessions);
    // Every service node of the set reached the session, each once.
    EXPECT_LT(8, services);
    EXPECT_EQ(services, loader->services.count);
    auto c = counters();
    // The counters map a file name to a pair: second counts the fetches on channel 2, first the
    // other ones.
    EXPECT_EQ(13u, c.size()) << "the list and twelve files";
    for (auto& f : c)
        EXPECT_EQ(1, f.second.first) << f.first;

    ASSERT_EQ("ok", peer.command("resetcounters"));
    login();
    ASSERT_EQ(LoginRoad::STARTED, road->stage());
    c = counters();
    // The size is checked before the lookup below, because operator[] adds an entry for a missing
    // name.
    EXPECT_EQ(1u, c.size());
    EXPECT_EQ(1, c["list"].first);

    // One changed crc fetches that file; a new index version a new folder.
    ASSERT_EQ("ok", peer.command("resetcounters"));
    // The cached d3.jg no longer matches the list, so two names are counted: the list and this one
    // file.
    ASSERT_EQ("ok", peer.command("filecrc d3.jg 4242"));
    login();
    c = counters();
    EXPECT_EQ(2u, c.size());
    EXPECT_EQ(1, c["d3.jg"].first);
    ASSERT_EQ("ok", peer.command("resetcounters"));
    // The cache folder carries the index version in its name, so a new version starts with an
    // empty folder and all thirteen fetches happen again.
    ASSERT_EQ("ok", peer.command("fileversion quenlib.jg 7.2"));
    login();
    ASSERT_EQ(LoginRoad::STARTED, road->stage());
    EXPECT_EQ(13u, counters().size());
    EXPECT_NE(std::string::npos, std::string(road->descriptorList()->cacheFolderPath().c_str()).find("7.2-"));
}

INSTANTIATE_TEST_SUITE_P(BothLogins, LoginRoadVariants, ::testing::Values("ec", "chap"));

struct Failure {
    const char* what;
    const char* setup; // peer lines, ';'-separated
    const char* password;
    const char* error; // the text, or its beginning
};

// GoogleTest finds this by argument lookup and prints the case's name instead of the raw bytes of
// the struct.
void PrintTo(const Failure& f, std::ostream* os) { *os << f.what; }

class LoginRoadFailures : public LoginRoadPeerTest, public ::testing::WithParamInterface<Failure> {};

TEST_P(LoginRoadFailures, EndWithTheirTextAndTheLoaderIdle)
{
    const Failure& f = GetParam();
    device("ec");
    ASSERT_FALSE(HasFatalFailure());
    std::istringstream lines(f.setup);
    std::string line;
    // Splitting at ';' alone keeps the spaces, so "filefault d1.jg refuse not today" stays one
    // command. An empty setup gives no lines and leaves the peer as it is.
    while (std::getline(lines, line, ';'))
        if (!line.empty()) {
            ASSERT_EQ("ok", peer.command(line)) << line;
        }
    login(f.password);
    ASSERT_EQ(1u, loader->errors.size());
    // Position 0 makes this a prefix check: the lost connection text goes on with the peer's port,
    // which the table cannot know.
    EXPECT_EQ(0u, loader->errors[0].find(f.error)) << loader->errors[0];
    EXPECT_FALSE(loader->busy);
    EXPECT_EQ(LoginRoad::IDLE, road->stage());
    EXPECT_EQ(0, loader->sessions);
}

INSTANTIATE_TEST_SUITE_P(
    Peer, LoginRoadFailures,
    ::testing::Values(Failure{"wrong password", "", "guess", "wrong username or password"},
                      Failure{"close during the exchange", "set closeafteranswer 1", "secret",
                              "Router refused connection"},
                      Failure{"error login reply", "loginreply error 0xfe0009", "secret", "wrong username or password"},
                      Failure{"newer program needed", "loginreply minversion 3.42", "secret",
                              "router requires newer zorvel, please upgrade"},
                      Failure{"list refused", "filefault list refuse nope", "secret", "could not fetch index"},
                      Failure{"file refused", "filefault d1.jg refuse not today", "secret", "not today"},
                      Failure{"broken gzip", "filefault d2.jg badmagic", "secret", "bad file format"},
                      Failure{"closed in the middle of a file", "filefault d4.jg closemid", "secret",
                              "lost connection to 127.0.0.1:"}),
    [](const ::testing::TestParamInfo<Failure>& info) {
        // Test names may not hold spaces, so "wrong password" becomes "wrong_password". Two cases
        // must not end up with the same name.
        std::string name;
        for (char c : std::string(info.param.what))
            name += isalnum(static_cast<unsigned char>(c)) ? c : '_';
        return name;
    });

TEST_F(LoginRoadPeerTest, EqualOrEmptyMinimumVersionGoesOn)
{
    device("ec");
    ASSERT_FALSE(HasFatalFailure());
    // This is the passing side of the limit: 3.41 is accepted, while 3.42 in the failure table
    // asks for an upgrade.
    ASSERT_EQ("ok", peer.command("loginreply minversion 3.41"));
    login();
    EXPECT_EQ(LoginRoad::STARTED, road->stage());
}

TEST_F(LoginRoadPeerTest, LegacyOnlyDeviceWithLegacyModeOffAndOn)
{
    device("off");
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(peer.set("legacyonly", "1"));
    ASSERT_TRUE(peer.set("legacy", "1"));
    login("secret", false);
    ASSERT_EQ(1u, loader->errors.size());
    EXPECT_EQ("router does not support secure connection, please enable Legacy Mode if you want to connect anyway",
              loader->errors[0]);

    // Clears what the refused login may have counted, so that the thirteen names below belong to
    // the legacy login.
    ASSERT_EQ("ok", peer.command("resetcounters"));
    login("secret", true);
    ASSERT_EQ(LoginRoad::STARTED, road->stage()) << (loader->errors.empty() ? "" : loader->errors[0]);
    auto c = counters();
    EXPECT_EQ(13u, c.size());
    EXPECT_EQ(1, c["quenlib.jg"].second) << "on channel 2";
    EXPECT_EQ(0, c["quenlib.jg"].first);
}

} // namespace
