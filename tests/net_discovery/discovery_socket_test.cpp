// The discovery service on real sockets: answers sent to 127.0.0.1:5678 by
// the test itself, timers run by the test's host so that the scan cycle can
// be stepped.
#include <winsock2.h>
#include <ws2tcpip.h>
#include <windows.h>

#include <gtest/gtest.h>

#include "api/connection/ilooper.h"
#include "net/discovery/discovery.h"
#include "tests/net_discovery/answer_builder.h"
#include "tests/support/routing_test.h"
#include "tests/support/log_capture.h"

namespace {

// Key under which a notification carries its objects; the tests read entry 0 of that array.
const uint32_t OBJS = STD_OBJS | nv::FIELD_MESSAGE_ARRAY;

// Pumps window messages until the condition holds or the time is up.
template <class F> bool pumpUntil(F condition, DWORD ms)
{
    DWORD start = GetTickCount();
    while (!condition()) {
        // The condition is tested before the clock, so one that already holds costs no waiting.
        // The unsigned difference stays right when the tick count wraps: a start of 0xFFFFFFF0 and
        // a current count of 0x10 give 32 ms.
        if (GetTickCount() - start > ms)
            return false;
        MSG msg;
        // The null window handle takes the messages of all windows of this thread, so window
        // procedures run inside this loop, on the test's own thread.
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
        Sleep(5);
    }
    return true;
}

void sendAnswer(const std::vector<unsigned char>& bytes)
{
    SOCKET s = socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP);
    // ASSERT_NE returns from this helper alone, which is why it must return void; the calling test
    // goes on with the failure recorded.
    ASSERT_NE(INVALID_SOCKET, s);
    sockaddr_in to = {};
    to.sin_family = AF_INET;
    to.sin_port = htons(5678);
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    EXPECT_EQ(static_cast<int>(bytes.size()), sendto(s, reinterpret_cast<const char*>(bytes.data()), bytes.size(), 0,
                                                     reinterpret_cast<sockaddr*>(&to), sizeof to));
    closesocket(s);
}

// Runs the service on real sockets but on the fake host's timers: a test calls startDiscovery(),
// then subscribe(), then sends answers or fires timers by hand.
class DiscoverySocketTest : public RoutingTest {
protected:
    void SetUp() override
    {
        WSADATA data;
        WSAStartup(MAKEWORD(2, 2), &data);
        client = createHandler(nullptr, NO_HANDLER);
        notes = new MessageCollector();
    }
    void TearDown() override
    {
        // The service is stopped and the client released while the host is still there; the base
        // teardown has to come last.
        stopDiscovery();
        client = nullptr;
        RoutingTest::TearDown();
    }
    void subscribe()
    {
        // NO_HANDLER ends the path. Firing the zero-delay timers afterwards carries the
        // subscription through, so a test can look at the scan state as soon as this returns.
        const uint32_t path[] = {0, 3, NO_HANDLER};
        nv::message m;
        ASSERT_TRUE(client->subscribe(notes, path, m));
        host.fireAll(0);
    }
    // Counts timers in the half-open range from lo to hi, so 2400 and 2401 match exactly 2400 ms.
    // The handle is that of the last match and stays untouched when there is none, so callers
    // assert a count of one before they fire it.
    int timersBetween(unsigned lo, unsigned hi, unsigned* handle = nullptr)
    {
        int n = 0;
        for (auto& t : host.timers)
            if (t.second.ms >= lo && t.second.ms < hi) {
                ++n;
                if (handle)
                    *handle = t.first;
            }
        return n;
    }
    Reference<IHandler> client;
    Reference<MessageCollector> notes;
};

TEST_F(DiscoverySocketTest, AnswersBecomeNeighboursAndRepeatsNotifyOnce)
{
    startDiscovery();
    LogCapture log;
    subscribe();
    ASSERT_TRUE(getDiscovery()->isScanning());
    EXPECT_TRUE(log.contains(" discovery started\nrescaning\n")) << log.text();
    EXPECT_EQ(1, host.count(2400));

    // The uptime bytes 10 00 00 00 are little-endian and read back as 16 below.
    sendAnswer(answer({element(1, kMac), textElement(5, "R1"), element(10, {0x10, 0, 0, 0})}));
    ASSERT_TRUE(pumpUntil([&] { return notes->got.size() >= 1; }, 5000));
    nv::message n(notes->got[0].getMessageArray(OBJS)[0]);
    uint32_t id = n.getU32(STD_ID | nv::FIELD_U32, 0);
    EXPECT_NE(0u, id);
    EXPECT_STREQ("R1", n.getString(NEIGHBOUR_IDENTITY, string()).c_str());
    EXPECT_EQ(16u, n.getU32(NEIGHBOUR_UPTIME, 0));
    EXPECT_EQ(0u, n.getU32(NEIGHBOUR_TYPE, 9));
    // An IPv4 sender is stored as an IPv4-mapped IPv6 address: ten zero bytes, two of 0xFF, then
    // the four address bytes.
    const unsigned char loopback[16] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF, 127, 0, 0, 1};
    EXPECT_EQ(0, memcmp(loopback, n.getAddr6(NEIGHBOUR_ADDRESS).bytes, 16));

    // A bad datagram is skipped; the good one behind it still counts once.
    auto bad = answer({element(1, kMac)});
    // Byte 7 is the low length byte of the first element: four bytes of head, two of type, one
    // high length byte. It now claims 40 bytes where 6 follow.
    bad[7] = 40;
    sendAnswer(bad);
    sendAnswer(answer({element(1, kMac), textElement(5, "R1")}));
    ASSERT_TRUE(pumpUntil([&] { return notes->got.size() >= 2; }, 5000));
    // A condition that never holds pumps for the full 200 ms, giving a surplus notification time
    // to show up before the count is checked.
    pumpUntil([] { return false; }, 200);
    ASSERT_EQ(2u, notes->got.size());
    EXPECT_EQ(id, nv::message(notes->got[1].getMessageArray(OBJS)[0]).getU32(STD_ID | nv::FIELD_U32, 0));
    EXPECT_EQ(1u, getDiscovery()->getObjects().size());
}

TEST_F(DiscoverySocketTest, ScanListensFor2400MsEvery30To33Seconds)
{
    startDiscovery();
    subscribe();
    unsigned scanEnd = 0;
    ASSERT_EQ(1, timersBetween(2400, 2401, &scanEnd));
    // Firing the 2400 ms timer ends the listening phase at once; the service then waits on a
    // single timer of 30000 ms up to, but not including, 33000 ms.
    host.fire(scanEnd);
    EXPECT_FALSE(getDiscovery()->isScanning());
    EXPECT_TRUE(getDiscovery()->isWaiting());
    unsigned rescan = 0;
    ASSERT_EQ(1, timersBetween(30000, 33000, &rescan));

    // While waiting, nothing listens on the port.
    sendAnswer(answer({element(1, kMac)}));
    pumpUntil([] { return false; }, 200);
    EXPECT_TRUE(notes->got.empty());

    LogCapture log;
    host.fire(rescan);
    EXPECT_TRUE(getDiscovery()->isScanning());
    EXPECT_TRUE(log.contains("rescaning\n"));

    const uint32_t path[] = {0, 3, NO_HANDLER};
    nv::message m;
    client->unsubscribe(notes, path, m);
    // With its one subscriber gone, the service must drop both phases and leave no timer behind,
    // even though a scan was just under way.
    host.fireAll(0);
    EXPECT_TRUE(log.contains("discovery stopped\n"));
    EXPECT_FALSE(getDiscovery()->isScanning());
    EXPECT_FALSE(getDiscovery()->isWaiting());
    EXPECT_TRUE(host.timers.empty());
}

TEST_F(DiscoverySocketTest, TakenPortIsRetriedEvery500Ms)
{
    SOCKET blocker = socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP);
    sockaddr_in any = {};
    any.sin_family = AF_INET;
    any.sin_port = htons(5678);
    // The blocker has to hold the port before subscribe(), because that is when the service tries
    // to bind. The log then shows 10048, the Winsock error for an address in use.
    ASSERT_EQ(0, bind(blocker, reinterpret_cast<sockaddr*>(&any), sizeof any));
    startDiscovery();
    LogCapture log;
    subscribe();
    EXPECT_TRUE(log.contains("bind: 10048\n")) << log.text();
    EXPECT_FALSE(getDiscovery()->isScanning());
    unsigned retry = 0;
    ASSERT_EQ(1, timersBetween(500, 501, &retry));
    // The port is released before the retry timer fires, so this second attempt can bind and the
    // scan starts.
    closesocket(blocker);
    host.fire(retry);
    EXPECT_TRUE(getDiscovery()->isScanning());
}

} // namespace
