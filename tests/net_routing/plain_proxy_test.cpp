/*
 * These tests check the proxy that carries messages unencrypted over channel 6, each as a length
 * followed by the flattened message. An in-memory connection records what the proxy writes and
 * hands it incoming bytes, and an in-memory looper collects the messages it cuts out of them.
 * Incoming data may be split anywhere, so most cases feed a byte stream in pieces.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "api/connection/route.h"
#include "tests/support/log_capture.h"
#include "tests/support/memory_connection.h"
#include "tests/support/memory_looper.h"
#include "tests/support/plain_proxy.h"

namespace {

// Builds the expected wire form: the length in four bytes, lowest first, then the message. A
// message of 300 bytes starts with 44, 1, 0, 0. The length does not count its own four bytes.
std::vector<unsigned char> plain(const nv::message& m)
{
    nv::byte_vector b = m.flatten();
    uint32_t n = b.size();
    // Sized once and filled: GCC 12 misreads an insert after a 4-byte list.
    std::vector<unsigned char> out(4 + n);
    for (uint32_t i = 0; i < 4; ++i)
        out[i] = static_cast<unsigned char>(n >> (8 * i));
    std::copy(b.begin(), b.end(), out.begin() + 4);
    return out;
}

// The route is needed because the proxy refuses to send a message without one; the tag tells
// messages apart after the trip.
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
        connection = new MemoryConnection();
        looper = new MemoryLooper();
        proxy = createPlainProxy(looper, connection);
        ASSERT_EQ(1u, connection->listenerCount(6));
    }
    void TearDown() override
    {
        // Releasing the proxy must take its listener off the connection, which outlives it here.
        proxy = nullptr;
        EXPECT_FALSE(connection->hasListeners());
    }
    // Delivers the bytes in chunks of the given size, the last one shorter if they do not divide
    // evenly.
    void feed(const std::vector<unsigned char>& bytes, size_t piece)
    {
        for (size_t i = 0; i < bytes.size(); i += piece)
            connection->listener(6)->onData(6, bytes.data() + i, std::min(piece, bytes.size() - i));
    }
    Reference<MemoryConnection> connection;
    Reference<MemoryLooper> looper;
    Reference<IProxy> proxy;
};

TEST_F(PlainProxyTest, SendWritesLengthAndM2OnItsChannel)
{
    nv::message m = tagged(5);
    proxy->send(m);
    ASSERT_EQ(1u, connection->writes.size());
    EXPECT_EQ(6, connection->writes[0].channel);
    EXPECT_EQ(plain(m), connection->writes[0].bytes);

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
    // Pieces of 1 and 3 bytes split even the length field, while the whole stream brings three
    // messages in one call. One proxy serves all the sizes, so bytes left over from one round
    // would spoil the next.
    for (size_t piece : {stream.size(), size_t(1), size_t(3), size_t(7), size_t(255)}) {
        looper->received.clear();
        feed(stream, piece);
        ASSERT_EQ(3u, looper->received.size()) << piece;
        for (uint32_t i = 0; i < 3; ++i)
            EXPECT_EQ(i, looper->received[i].getU32(0x08000001, 99));
    }
    EXPECT_TRUE(connection->closeReasons.empty());
}

TEST_F(PlainProxyTest, UnreadableMessageIsDroppedAndTheNextStillArrives)
{
    LogCapture log;
    // The length 5 is correct but the content is no message. The proxy can therefore skip exactly
    // five bytes and find the next length.
    std::vector<unsigned char> stream = {5, 0, 0, 0, 'h', 'e', 'l', 'l', 'o'};
    auto good = plain(tagged(8));
    stream.insert(stream.end(), good.begin(), good.end());
    feed(stream, 2);
    ASSERT_EQ(1u, looper->received.size());
    EXPECT_EQ(8u, looper->received[0].getU32(0x08000001, 0));
    EXPECT_TRUE(log.contains("ERROR: unreadable message dropped, size=5\n")) << log.text();
    EXPECT_TRUE(connection->closeReasons.empty());
}

TEST_F(PlainProxyTest, ImpossibleLengthClosesTheSession)
{
    // The first four bytes read as 0x7fffffff. Unlike bad content, a bad length leaves no way to
    // find the next message, so the session is closed.
    feed({0xff, 0xff, 0xff, 0x7f, 1, 2, 3}, 7);
    ASSERT_EQ(1u, connection->closeReasons.size());
    EXPECT_EQ("received garbage", connection->closeReasons[0]);
    EXPECT_TRUE(looper->received.empty());
}

} // namespace
