// The legacy session's receive path from arbitrary bytes: frames (a length
// byte, then that many bytes) go into the record reader, and every record that
// opens is read as a message. Odd first bytes seal the frames with a twin
// state first, so that inputs get past the check value into the message reader.
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include "foundation/message.h"
#include "net/crypto/feedback_rc4.h"
#include "net/legacy/legacy_record.h"

namespace {

void drain(LegacyRecordReader& reader, FeedbackRc4& state, uint32_t* opened)
{
    vector<unsigned char> plain;
    for (;;) {
        LegacyRecordReader::Status status = reader.next(state, plain);
        if (status != LegacyRecordReader::RECORD)
            return;
        ++*opened;
        nv::message msg;
        // Whatever the record held, decoding it must stay inside its bytes.
        static_cast<void>(msg.unflatten(plain.data(), plain.size()));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    static const unsigned char key[] = "legacy record path";
    FeedbackRc4 sender, receiver;
    sender.init(key, key + sizeof key - 1, 3072);
    receiver.init(key, key + sizeof key - 1, 3072);
    bool sealed = data[0] & 1;
    LegacyRecordReader reader;
    uint32_t frames = 0, opened = 0;
    size_t at = 1;
    while (at < size) {
        uint32_t n = data[at++];
        if (n > size - at)
            n = static_cast<uint32_t>(size - at);
        if (sealed) {
            vector<unsigned char> record;
            if (!sealLegacyRecord(sender, data + at, n, record))
                abort();
            reader.append(record.data(), record.size());
        } else {
            reader.append(data + at, n);
        }
        at += n;
        ++frames;
        drain(reader, receiver, &opened);
    }
    // A sealed stream opens record for record, whatever it carries.
    if (sealed && (opened != frames || reader.pending() != 0))
        abort();
    return 0;
}
