// The legacy session's receive path from arbitrary bytes, through the filter
// itself: its states are loaded (no exchange per input), then frames (a length
// byte, then that many bytes) arrive on its channel; odd first bytes seal each
// frame as a record first, so that inputs reach the looper as messages. An
// even first byte with bit 1 set leaves the filter before its exchange, where
// any frame must be refused.
#include <stdint.h>
#include <stdlib.h>

#include "api/connection/iconnection.h"
#include "api/connection/ilooper.h"
#include "net/legacy/legacy_crypto_filter.h"
#include "net/legacy/legacy_record.h"

namespace {

class NullConnection : public IConnection {
public:
    string getHost() override { return string(); }
    uint32_t getPort() override { return 0; }
    void connect(const string&, uint32_t) override {}
    void close(bool, const string&) override { ++closes; }
    nv::message saveState() override { return nv::message(); }
    bool isOpen() override { return closes == 0; }
    bool hasSession() override { return true; }
    void addChannelListener(uint32_t, ChannelListener*) override {}
    void removeChannelListener(uint32_t, ChannelListener*) override {}
    void write(uint8_t, const unsigned char*, uint32_t) override { ++writes; }
    void addListener(EventListener*) override {}
    void removeListener(EventListener*) override {}
    void setActivityListener(EventListener*) override {}
    void refreshActivity(EventListener*) override {}
    void describeState(const char* texts[4], bool) override { texts[0] = texts[1] = texts[2] = texts[3] = ""; }
    void attach(const nv::message&) override {}
    uint32_t closes = 0;
    uint32_t writes = 0;
};

class CountingLooper : public ILooper {
public:
    IProxy* getProxy() override { return nullptr; }
    void setProxy(IProxy*) override {}
    void registerHandler(IHandler*) override {}
    void unregisterHandler(IHandler*) override {}
    void send(uint32_t, nv::message&) override {}
    void receive(nv::message&) override { ++received; }
    uint32_t received = 0;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    static const unsigned char key[] = "legacy session path";
    static const unsigned char whitening[LegacyCryptoFilter::WHITENING_KEY_LENGTH] = {0};
    bool sealed = data[0] & 1;
    bool beforeExchange = !sealed && (data[0] & 2);

    // Both directions keyed alike: the sender seals what the filter receives.
    FeedbackRc4 device;
    device.init(key, key + sizeof key - 1, 3072);
    unsigned char bytes[FeedbackRc4::STATE_LENGTH];
    device.saveState(bytes);
    nv::message state;
    state.setRaw(LegacyCryptoFilter::FIELD_RECEIVE_STATE, nv::byte_vector(bytes, bytes + sizeof bytes));
    state.setRaw(LegacyCryptoFilter::FIELD_SEND_STATE, nv::byte_vector(bytes, bytes + sizeof bytes));

    Reference<NullConnection> connection(new NullConnection());
    CountingLooper looper;
    Reference<LegacyCryptoFilter> filter(new LegacyCryptoFilter(&looper, connection, whitening));
    if (!beforeExchange)
        filter->loadState(state);
    uint32_t frames = 0;
    size_t at = 1;
    while (at < size) {
        uint32_t n = data[at++];
        if (n > size - at)
            n = static_cast<uint32_t>(size - at);
        if (sealed) {
            vector<unsigned char> record;
            if (!sealLegacyRecord(device, data + at, n, record))
                abort();
            for (uint32_t from = 0; from < record.size(); from += 255) {
                uint32_t part = record.size() - from < 255 ? record.size() - from : 255;
                filter->onData(from ? 0xFF : LegacyCryptoFilter::CHANNEL, record.data() + from, part);
            }
        } else {
            filter->onData(LegacyCryptoFilter::CHANNEL, data + at, n);
        }
        at += n;
        ++frames;
    }
    // Sealed records never close the session; a frame before our own value
    // closes it at once, and nothing is ever written in answer.
    if (sealed && connection->closes != 0)
        abort();
    if (beforeExchange && frames > 0 && (connection->closes != 1 || looper.received != 0))
        abort();
    if (connection->writes != 0 || connection->closes > 1)
        abort();
    return 0;
}
