// The login record against replies scripted through the routing tests' fake
// host and memory proxy: the device facts, the log lines, the capabilities
// request, the repeated login and the error paths.
#include <gtest/gtest.h>

#include "api/connection/connect_event.h"
#include "api/connection/ilooper.h"
#include "api/connection/route.h"
#include "app/login/board_family.h"
#include "app/login/device_facts.h"
#include "app/login/login.h"
#include "tests/support/routing_test.h"
#include "tests/support/log_capture.h"

namespace {

// The proxy also remembers the secure exchange it was asked to start.
class LoginProxy : public MemoryProxy {
public:
    void start(const string& user, const string& password, EventListener*) override
    {
        starts.push_back(std::string(user.c_str()) + "/" + password.c_str());
    }
    std::vector<std::string> starts;
};

class Outcomes : public EventListener {
public:
    void onEvent(IEvent* event) override
    {
        IConnectEvent* e = static_cast<IConnectEvent*>(event);
        heard.push_back(e->succeeded() && !e->noAnswer());
    }
    std::vector<bool> heard;
};

uint32_t u32(const nv::message& m, uint32_t field) { return m.getU32(field | nv::FIELD_U32, 0xDEAD); }

nv::message answer(const nv::message& request, uint32_t status = STATUS_OK)
{
    nv::message r;
    r.setU32Array(routeKey(SYS_TO), request.getU32Array(routeKey(SYS_FROM)));
    r.setU32(SYS_TYPE | nv::FIELD_U32, TYPE_REPLY);
    r.setU32(SYS_STATUS | nv::FIELD_U32, status);
    r.setU32(SYS_REQID | nv::FIELD_U32, u32(request, SYS_REQID));
    return r;
}

nv::message facts(const char* name, const char* family, std::vector<uint32_t> features)
{
    nv::message info;
    info.setU32(LOGIN_PERMISSIONS, 0x4005);
    info.setBool(LOGIN_DEFAULT_CONFIGURATION, true);
    info.setString(LOGIN_ARCH, string("arm64"));
    info.setString(LOGIN_BOARD_NAME, string(name));
    info.setString(LOGIN_FAMILY, string(family));
    info.setString(LOGIN_DAUGHTER, string("qx-db4"));
    info.setBool(LOGIN_HAS_PASSWORD, true);
    if (!features.empty()) {
        nv::message list;
        vector<uint32_t> values;
        for (uint32_t f : features)
            values.push_back(f);
        list.setU32Array(LOGIN_FEATURES, values);
        info.setMessage(LOGIN_FEATURES_MESSAGE, list);
    }
    return info;
}

class LoginRecord : public RoutingTest {
protected:
    void SetUp() override
    {
        proxy = new LoginProxy();
        host.proxy = proxy.get();
        outcomes = new Outcomes();
    }
    void TearDown() override
    {
        releaseLogin();
        RoutingTest::TearDown();
    }
    // The last message the client sent, which must go to the path with the command.
    nv::message lastRequest(std::vector<uint32_t> path, uint32_t command)
    {
        EXPECT_FALSE(proxy->sent.empty());
        if (proxy->sent.empty())
            return nv::message();
        nv::message m = proxy->sent.back();
        EXPECT_EQ(route(m, SYS_TO), path);
        EXPECT_EQ(u32(m, SYS_CMD), command);
        return m;
    }
    void reply(const nv::message& request, const nv::message& fields, uint32_t status = STATUS_OK)
    {
        nv::message r = answer(request, status);
        r.merge(fields);
        getLooper()->receive(r);
    }
    void answerCapabilities(uint32_t caps)
    {
        nv::message fields;
        fields.setU32(0x08000000 | 1, caps);
        reply(lastRequest({120}, 5), fields);
    }
    Reference<LoginProxy> proxy;
    Reference<Outcomes> outcomes;
};

TEST_F(LoginRecord, FirstLoginPublishesTheFactsAndAsksForCapabilities)
{
    LogCapture log;
    Login* login = getLogin();
    login->login(string("admin"), string("pw"), outcomes);
    ASSERT_EQ(proxy->starts, std::vector<std::string>{"admin/pw"});
    reply(lastRequest({13, 4}, 7), facts("QX-Core", "qcore-family", {3, 5, 8}));
    EXPECT_STREQ(boardName.c_str(), "QX-Core");
    EXPECT_STREQ(boardArch.c_str(), "arm64");
    EXPECT_STREQ(boardFamily.c_str(), "qcore-family");
    EXPECT_STREQ(daughter.c_str(), "QX-DB4");
    EXPECT_TRUE(hasPwd);
    ASSERT_EQ(boardFeatures.size(), 3u);
    EXPECT_EQ(boardFeatures[2], 8u);
    EXPECT_EQ(login->permissions(), 0x4005u);
    EXPECT_TRUE(login->hasDefaultConfiguration());
    EXPECT_TRUE(login->isLoggedIn());
    EXPECT_TRUE(outcomes->heard.empty()) << "told before the capabilities came";

    answerCapabilities(0x15);
    EXPECT_EQ(sfCaps, 0x15u);
    EXPECT_EQ(outcomes->heard, std::vector<bool>{true});
    EXPECT_EQ(log.text(), "boardName=<QX-Core>\nboardArch=<arm64>\nboardFamily=<qcore-family>\nlogged in!!!\n"
                          "got sf caps=21\n");
    EXPECT_STREQ(login->user().c_str(), "admin");
    EXPECT_STREQ(login->password().c_str(), "pw");
}

TEST_F(LoginRecord, SameUserAgainAnswersFromTheStoredInformation)
{
    Login* login = getLogin();
    login->login(string("admin"), string("pw"), outcomes);
    reply(lastRequest({13, 4}, 7), facts("QX-Core", "qcore", {1}));
    answerCapabilities(1);
    const size_t sent = proxy->sent.size();

    login->login(string("admin"), string("pw"), outcomes);
    // No new exchange and no login request: only the capabilities again.
    EXPECT_EQ(proxy->starts.size(), 1u);
    ASSERT_EQ(proxy->sent.size(), sent + 1);
    answerCapabilities(7);
    EXPECT_EQ(sfCaps, 7u);
    EXPECT_EQ(outcomes->heard, (std::vector<bool>{true, true}));

    // Another user logs in anew.
    login->login(string("other"), string("pw2"), outcomes);
    EXPECT_EQ(proxy->starts.size(), 2u);
    lastRequest({13, 4}, 7);
}

TEST_F(LoginRecord, ErrorReplyStillFetchesCapabilitiesAndReportsSuccess)
{
    Login* login = getLogin();
    login->login(string("admin"), string("pw"), outcomes);
    reply(lastRequest({13, 4}, 7), facts("QX-Core", "qcore", {1, 2}));
    answerCapabilities(1);

    login->reset();
    EXPECT_FALSE(login->isLoggedIn());
    login->login(string("admin"), string("pw"), outcomes);
    nv::message error;
    error.setU32(SYS_ERRNO | nv::FIELD_U32, ERROR_NOTIMP);
    LogCapture log;
    reply(lastRequest({13, 4}, 7), error, STATUS_ERROR);
    // The facts of the earlier login stay.
    EXPECT_STREQ(boardName.c_str(), "QX-Core");
    EXPECT_EQ(boardFeatures.size(), 2u);
    answerCapabilities(3);
    EXPECT_EQ(log.text(), "logged in!!!\ngot sf caps=3\n");
    EXPECT_EQ(outcomes->heard, (std::vector<bool>{true, true}));
    EXPECT_TRUE(login->isLoggedIn());
}

TEST_F(LoginRecord, InformationWithoutFeaturesKeepsTheEarlierOnes)
{
    Login* login = getLogin();
    login->login(string("admin"), string("pw"), outcomes);
    reply(lastRequest({13, 4}, 7), facts("QX-Core", "qcore", {4, 9}));
    answerCapabilities(1);
    login->login(string("second"), string("pw"), outcomes);
    reply(lastRequest({13, 4}, 7), facts("QX-Dual", "qdual", {}));
    EXPECT_STREQ(boardName.c_str(), "QX-Dual");
    ASSERT_EQ(boardFeatures.size(), 2u);
    EXPECT_EQ(boardFeatures[1], 9u);
}

TEST_F(LoginRecord, RestoreAndResetSetAndClearTheMark)
{
    Login* login = getLogin();
    EXPECT_FALSE(login->isLoggedIn());
    login->restore(string("admin"), string("pw"), facts("QX-Core", "qcore", {}));
    EXPECT_TRUE(login->isLoggedIn());
    EXPECT_TRUE(proxy->sent.empty());
    login->reset();
    EXPECT_FALSE(login->isLoggedIn());
    // A restored login answers the same user from what it was given.
    login->restore(string("admin"), string("pw"), facts("QX-Edge", "qedge", {}));
    login->login(string("admin"), string("pw"), outcomes);
    EXPECT_STREQ(boardName.c_str(), "QX-Edge");
    EXPECT_TRUE(proxy->starts.empty());
    lastRequest({120}, 5);
}

TEST_F(LoginRecord, FamilyIsDerivedWhenTheDeviceGivesNone)
{
    Login* login = getLogin();
    login->login(string("admin"), string("pw"), outcomes);
    nv::message info = facts("QX-Dual-L2", "", {});
    info.setString(LOGIN_BOARD, string("QX-Dual"));
    LogCapture log;
    reply(lastRequest({13, 4}, 7), info);
    EXPECT_STREQ(boardFamily.c_str(), "qdual-lite");
    EXPECT_NE(log.text().find("board=<QX-Dual>\nboardFamily2=<qdual-lite>\n"), std::string::npos) << log.text();
}

struct FamilyCase {
    const char* board;
    const char* name;
    const char* arch;
    const char* family;
};

// The rules in their order: exact board texts (one split by the name),
// board-text prefixes, the name prefix, number ranges, the architecture, and
// the default family of one board text and one range.
TEST(BoardFamily, RulesInOrder)
{
    const FamilyCase cases[] = {
        {"QX-Core", "vq-anything", "arm", "qcore"},
        {"QX-Dual", "QX-Dual-L3", "arm", "qdual-lite"},
        {"QX-Dual", "qx-dual-l3", "arm", "qdual-lite"},
        {"QX-Dual", "QX-Dual", "arm", "qdual"},
        {"qx-core", "x", "arm", "x86-fallback-not-used"},
        {"QNODE-5", "x", "arm", "qnode"},
        {"qEdge", "x", "arm", "qedge"},
        {"150-lab", "VQ-7", "arm", "qvirtual"},
        {"150-lab", "x", "arm", "q100"},
        {"199", "x", "arm", "q100"},
        {"200", "x", "arm", "q200"},
        {"499x", "x", "arm", "q200"},
        {"750", "x", "arm", "qgeneric"},
        {"QX-Unknown", "x", "arm", "qgeneric"},
        {"1000", "x", "mipsbe", "mipsbe"},
        {"", "", "tile", "tile"},
        {"-5", "x", "ppc", "ppc"},
    };
    for (const FamilyCase& c : cases) {
        string got = deriveBoardFamily(string(c.board), string(c.name), string(c.arch));
        const char* expected = strcmp(c.family, "x86-fallback-not-used") == 0 ? c.arch : c.family;
        EXPECT_STREQ(got.c_str(), expected) << c.board << " / " << c.name;
    }
}

TEST(BoardFamily, DaughterBoardDisplayForm)
{
    const char* cases[][2] = {{"qx-db4", "QX-DB4"}, {"QX-DB4", "QX-DB4"}, {"none", ""}, {"None", "None"}, {"", ""},
                              {"qx-db5", "qx-db5"}};
    for (auto& c : cases)
        EXPECT_STREQ(normalisedDaughter(string(c[0])).c_str(), c[1]) << c[0];
}

} // namespace
