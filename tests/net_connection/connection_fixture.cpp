/*
 * Runs the thread's window messages while a test waits, and records what the connection reports
 * meanwhile. The waits go through pumpUntil(), which checks its condition between messages, so the
 * recorders can fill while the test itself stands still. SetUp() attaches the event recorder
 * before connectTo() starts a connection, so connectTo() can wait for the first event and
 * connected() can judge by it.
 */
#include "tests/net_connection/connection_fixture.h"

bool pumpUntil(const std::function<bool()>& done, unsigned int boundMs)
{
    DWORD start = GetTickCount();
    while (!done()) {
        // The unsigned difference stays right when the tick count wraps round to 0.
        if (GetTickCount() - start > boundMs)
            return false;
        MSG msg;
        if (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        } else {
            // At most 10 ms, so done() and the bound are checked even when no message comes.
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
        }
    }
    return true;
}

void pumpFor(unsigned int ms)
{
    pumpUntil([] { return false; }, ms);
}

void EventRecorder::onEvent(IEvent* event)
{
    IConnectionEvent* e = static_cast<IConnectionEvent*>(event);
    events.push_back({e->getState(), std::string(e->getText().c_str()), GetTickCount()});
}

void LevelRecorder::onEvent(IEvent* event) { levels.push_back(static_cast<IActivityEvent*>(event)->getLevel()); }

void FrameRecorder::onData(uint32_t channel, const unsigned char* data, uint32_t length)
{
    frames.push_back({channel, std::vector<uint8_t>(data, data + length), events ? events->events.size() : 0});
}

std::vector<uint8_t> FrameRecorder::joined() const
{
    std::vector<uint8_t> all;
    for (const FrameRecord& f : frames)
        all.insert(all.end(), f.data.begin(), f.data.end());
    return all;
}

void ConnectionTest::SetUp()
{
    ASSERT_TRUE(peer.open()) << peer.error;
    connection = new TcpConnection();
    events = new EventRecorder();
    connection->addListener(events);
}

void ConnectionTest::TearDown()
{
    if (connection) {
        // The recorder is detached first, so events from the close below do not reach it.
        connection->removeListener(events);
        if (connection->isOpen())
            connection->close(false, string());
    }
    connection = nullptr;
    pumpFor(50);
}

void ConnectionTest::connectTo(const char* host, uint16_t port, unsigned int boundMs)
{
    connection->connect(string(host), port);
    pumpUntil([this] { return !events->events.empty(); }, boundMs);
}

bool ConnectionTest::connected() const { return !events->events.empty() && events->events[0].state == 1; }

std::vector<uint8_t> pattern(size_t n, uint8_t seed)
{
    std::vector<uint8_t> v(n);
    for (size_t i = 0; i < n; ++i)
        v[i] = static_cast<uint8_t>(i * 13 + seed);
    return v;
}
