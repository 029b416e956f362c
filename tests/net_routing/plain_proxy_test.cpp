#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "api/connection/iconnection.h"
#include "api/connection/ilooper.h"
#include "tests/support/plain_proxy.h"
#include "api/connection/route.h"
#include "tests/support/log_capture.h"

namespace {

class FakeConnection : public IConnection {
public:
    string getHost() override { return string("127.0.0.1"); }
    uint32_t getPort() override { return 8291; }
    void connect(const string&, uint32_t) override {}
    void close(bool, const string& reason) override { closes.push_back(reason.c_str()); }
    nv::message saveState() override { return nv::message(); }
    bool isOpen() override { return true; }
    bool hasSession() override { return listener != nullptr; }
    void addChannelListener(uint32_t c, ChannelListener* l) override
    {
        channel = c;
        listener = l;
    }
    void removeChannelListener(uint32_t, ChannelListener* l) override
    {
        if (listener == l)
            listener = nullptr;
    }
    void write(uint8_t c, const unsigned char* data, uint32_t length) override
    {
        writes.push_back({c, std::vector<unsigned char>(data, data + length)});
    }
    void addListener(EventListener*) override {}
    void removeListener(EventListener*) override {}
    void setActivityListener(EventListener*) override {}
    void refreshActivity(EventListener*) override {}
    void describeState(const char**, bool) override {}
    void attach(const nv::message&) override {}

    uint32_t channel = 0;
    ChannelListener* listener = nullptr;
    std::vector<std::pair<uint8_t, std::vector<unsigned char>>> writes;
    std::vector<std::string> closes;
};

class FakeLooper : public ILooper {
public:
    IProxy* getProxy() override { return nullptr; }
    void setProxy(IProxy*) override {}
    void registerHandler(IHandler*) override {}
    void unregisterHandler(IHandler*) override {}
    void send(uint32_t, nv::message&) override {}
    void receive(nv::message& m) override { got.push_back(m); }
    std::vector<nv::message> got;
};

std::vector<unsigned char> plain(const nv::message& m)
{
    nv::byte_vector b = m.flatten();
    uint32_t n = b.size();
    std::vector<unsigned char> out = {static_cast<unsigned char>(n), static_cast<unsigned char>(n >> 8),
                                      static_cast<unsigned char>(n >> 16), static_cast<unsigned char>(n >> 24)};
    out.insert(out.end(), b.begin(), b.end());
    return out;
}

nv::message tagged(uint32_t tag)
{
    nv::message m;
    m.setU32Array(routeKey(SYS_TO), vector<uint32_t>(2, 0u));
    m.setU32(0x08000001, tag);
    return m;
}

class PlainProxyTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        connection = new FakeConnection();
        looper = new FakeLooper();
        proxy = createPlainProxy(looper, connection);
        ASSERT_EQ(6u, connection->channel);
        ASSERT_NE(nullptr, connection->listener);
    }
    void TearDown() override
    {
        proxy = nullptr;
        EXPECT_EQ(nullptr, connection->listener);
    }
    void feed(const std::vector<unsigned char>& bytes, size_t piece)
    {
        for (size_t i = 0; i < bytes.size(); i += piece)
            connection->listener->onData(6, bytes.data() + i, std::min(piece, bytes.size() - i));
    }
    Reference<FakeConnection> connection;
    Reference<FakeLooper> looper;
    Reference<IProxy> proxy;
};

TEST_F(PlainProxyTest, SendWritesLengthAndM2OnItsChannel)
{
    nv::message m = tagged(5);
    proxy->send(m);
    ASSERT_EQ(1u, connection->writes.size());
    EXPECT_EQ(6, connection->writes[0].first);
    EXPECT_EQ(plain(m), connection->writes[0].second);

    LogCapture log;
    nv::message nowhere;
    proxy->send(nowhere);
    EXPECT_EQ(1u, connection->writes.size());
    EXPECT_TRUE(log.contains("message to me - I don't whant to handle it\n"));
}

TEST_F(PlainProxyTest, MessagesAreCutTheSameHoweverTheyArrive)
{
    std::vector<unsigned char> stream;
    for (uint32_t i = 0; i < 3; ++i) {
        auto p = plain(tagged(i));
        stream.insert(stream.end(), p.begin(), p.end());
    }
    for (size_t piece : {stream.size(), size_t(1), size_t(3), size_t(7), size_t(255)}) {
        looper->got.clear();
        feed(stream, piece);
        ASSERT_EQ(3u, looper->got.size()) << piece;
        for (uint32_t i = 0; i < 3; ++i)
            EXPECT_EQ(i, looper->got[i].getU32(0x08000001, 99));
    }
    EXPECT_TRUE(connection->closes.empty());
}

TEST_F(PlainProxyTest, UnreadableMessageIsDroppedAndTheNextStillArrives)
{
    LogCapture log;
    std::vector<unsigned char> stream = {5, 0, 0, 0, 'h', 'e', 'l', 'l', 'o'};
    auto good = plain(tagged(8));
    stream.insert(stream.end(), good.begin(), good.end());
    feed(stream, 2);
    ASSERT_EQ(1u, looper->got.size());
    EXPECT_EQ(8u, looper->got[0].getU32(0x08000001, 0));
    EXPECT_TRUE(log.contains("ERROR: unreadable message dropped, size=5\n")) << log.text();
    EXPECT_TRUE(connection->closes.empty());
}

TEST_F(PlainProxyTest, ImpossibleLengthClosesTheSession)
{
    feed({0xff, 0xff, 0xff, 0x7f, 1, 2, 3}, 7);
    ASSERT_EQ(1u, connection->closes.size());
    EXPECT_EQ("received garbage", connection->closes[0]);
    EXPECT_TRUE(looper->got.empty());
}

} // namespace
