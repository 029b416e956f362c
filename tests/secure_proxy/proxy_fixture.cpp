/*
 * Plays the device against a proxy whose connection and timers live in memory. SetUp joins
 * connection, proxy, looper and handler; login() then passes each write of the proxy to the device
 * and each reply back through onData until the session is established, and only after that are the
 * device's ciphers made. From then on deviceReads() opens what the proxy wrote and deliver() feeds
 * it what seal() produced, so both need a finished login. The position in readUpTo separates
 * handshake writes from records.
 */
#include "tests/secure_proxy/proxy_fixture.h"

#include "api/connection/connect_event.h"
#include "api/connection/ilooper.h"
#include "api/connection/route.h"

void Collector::onMessage(const nv::message& msg)
{
    // The message is stored before the hook runs, so a hook that ends the session still finds it
    // in the list.
    messages.push_back(msg);
    if (onEachMessage)
        onEachMessage();
}

void Collector::onEvent(IEvent* event)
{
    // The cast is unchecked: the collector may be registered only for events that are connect
    // events.
    IConnectEvent* e = static_cast<IConnectEvent*>(event);
    events.push_back(std::make_pair(e->succeeded(), e->noAnswer()));
}

std::vector<peer::LoginUser> deviceUsers()
{
    // Both users share a fixed salt, the bytes 0x30 to 0x3F, which keeps runs repeatable.
    Bytes salt(16);
    for (size_t k = 0; k < salt.size(); ++k)
        salt[k] = static_cast<unsigned char>(0x30 + k);
    return {peer::makeLoginUser("admin", "secret", salt), peer::makeLoginUser("ops", "pa55", salt)};
}

Device::Device(peer::LoginVariant v, peer::LoginMisbehaviour m) : login(deviceUsers(), v, m) {}
Device::~Device() {}

// Needs a completed exchange, since the ciphers come from the login's result. tx seals what the
// proxy receives; rx opens what it sends.
void Device::makeCiphers()
{
    tx.reset(login.createSendCipher());
    rx.reset(login.createReceiveCipher());
}

Bytes Device::seal(const nv::message& msg, unsigned char ivSeed)
{
    unsigned char iv[RECORD_IV_LENGTH];
    // The IV counts up from the seed: 3 gives 3, 4, 5 and so on. Tests that put two records
    // together pass different seeds.
    for (int k = 0; k < RECORD_IV_LENGTH; ++k)
        iv[k] = static_cast<unsigned char>(ivSeed + k);
    vector<unsigned char> out;
    EXPECT_TRUE(sealMessage(*tx, iv, msg, out));
    return Bytes(out.begin(), out.end());
}

void ProxyTest::SetUp()
{
    conn = new MemoryConnection();
    proxy = new Proxy(getLooper(), conn);
    getLooper()->setProxy(proxy);
    collector = new Collector();
    handler = createHandler(collector, IHandler::NO_HANDLER);
}

void ProxyTest::TearDown()
{
    // The handler goes before the looper and the proxy after it. Only then can the checks below
    // show a listener or timer that was left behind.
    handler = nullptr;
    destroyLooper();
    proxy = nullptr;
    EXPECT_FALSE(conn->hasListeners());
    EXPECT_TRUE(timers.timers.empty());
}

void ProxyTest::login(const char* user, const char* password)
{
    // The device takes the variant set at this moment, so a test must choose it before calling
    // login().
    device.reset(new Device(variant));
    proxy->start(string(user), string(password), collector);
    ASSERT_EQ(Proxy::CHALLENGE_SENT, proxy->getState());
    Bytes first = lastWrite();
    Bytes challenge = device->login.challenge(first);
    ASSERT_FALSE(challenge.empty());
    proxy->onData(6, challenge.data(), challenge.size());
    ASSERT_EQ(Proxy::RESPONSE_SENT, proxy->getState());
    device->accepted = device->login.checkAnswer(lastWrite());
    ASSERT_TRUE(device->accepted);
    Bytes proof = device->login.proof();
    // Set before the proof is delivered, because queued messages are written within that very
    // onData call. Setting it afterwards would skip them.
    readUpTo = conn->writes.size();
    proxy->onData(6, proof.data(), proof.size());
    ASSERT_EQ(Proxy::ESTABLISHED, proxy->getState());
    device->makeCiphers();
}

std::vector<nv::message> ProxyTest::deviceReads()
{
    std::vector<nv::message> out;
    for (; readUpTo < conn->writes.size(); ++readUpTo) {
        const MemoryConnection::Write& w = conn->writes[readUpTo];
        EXPECT_EQ(6, w.channel);
        device->reader.append(w.bytes.data(), w.bytes.size());
        nv::message m;
        RecordReader::Result r;
        // One write may hold several records, so the reader is asked until it needs more bytes.
        // Any other result means a record that could not be opened.
        while ((r = device->reader.next(*device->rx, m)) == RecordReader::MESSAGE)
            out.push_back(m);
        EXPECT_EQ(RecordReader::NEED_MORE, r);
    }
    return out;
}

void ProxyTest::deliver(const Bytes& bytes)
{
    for (size_t at = 0; at < bytes.size(); at += 255) {
        size_t n = std::min<size_t>(255, bytes.size() - at);
        // The first frame names channel 6 and the following ones carry 0xFF to continue it. 600
        // bytes go out as 255, 255 and 90.
        proxy->onData(at == 0 ? 6 : 0xFF, bytes.data() + at, n);
    }
}

nv::message ProxyTest::toHandler(uint32_t reqid)
{
    nv::message m;
    vector<uint32_t> to;
    to.add(0);
    // The handler's id follows the leading 0 in the route; with another id the message would not
    // be meant for the test's handler.
    to.add(handler->getID());
    m.setU32Array(routeKey(SYS_TO), to);
    m.setU32(SYS_REQID | nv::FIELD_U32, reqid);
    return m;
}

std::vector<uint32_t> routeOf(const nv::message& m, uint32_t field)
{
    vector<uint32_t> r = m.getU32Array(routeKey(field));
    return std::vector<uint32_t>(r.begin(), r.end());
}
