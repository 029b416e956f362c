// The legacy session's receive path from arbitrary bytes, through the filter
// itself: its states are loaded (no exchange per input), then frames (a length
// byte, then that many bytes) arrive on its channel; odd first bytes seal each
// frame as a record first, so that inputs reach the looper as messages. An
// even first byte with bit 1 set leaves the filter before its exchange, where
// any frame must be refused.
#include <stdint.h>
#include <stdlib.h>

#include "net/legacy/legacy_crypto_filter.h"
#include "net/legacy/legacy_record.h"
#include "tests/support/memory_connection.h"
#include "tests/support/memory_looper.h"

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

    Reference<MemoryConnection> connection(new MemoryConnection());
    MemoryLooper looper;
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
    if (sealed && !connection->closeReasons.empty())
        abort();
    if (beforeExchange && frames > 0 && (connection->closeReasons.size() != 1 || !looper.received.empty()))
        abort();
    if (!connection->writes.empty() || connection->closeReasons.size() > 1)
        abort();
    return 0;
}
