// The receiving record path of the secure session over mutated input. The
// first byte picks the mode: odd bytes feed the rest as channel frames as they
// are; even ones seal two known messages, flip the bytes that the input names
// and cut the stream into frames of sizes the input gives. A record must
// either open to exactly the message that was sealed or fail with its reason
// and leave nothing behind; nothing may crash or loop.
#include "net/secure_record.h"

#include <stdint.h>
#include <stdlib.h>
#include <string.h>
#include <vector>

namespace {

CbcHmacCipher* makeCipher()
{
    unsigned char keys[36];
    for (int k = 0; k < 36; ++k)
        keys[k] = (unsigned char)(k * 13 + 1);
    return createRecordCipher(keys);
}

nv::message known(uint32_t id, uint32_t size)
{
    nv::message m;
    m.setU32(SYS_REQID | nv::FIELD_U32, id);
    vector<uint32_t> to;
    to.add(1);
    m.setU32Array(SYS_TO | nv::FIELD_U32_ARRAY, to);
    vector<unsigned char> fill(size, (unsigned char)id);
    m.setRaw(5 | nv::FIELD_RAW, fill);
    return m;
}

// Reads everything that is complete; answers false once the stream failed.
// With expected, every message must be the next one expected (strict) or one
// of them.
bool drain(RecordReader& reader, CbcHmacCipher& cipher, const nv::message* expected, uint32_t expectedCount,
           bool strict, uint32_t& opened)
{
    for (;;) {
        nv::message got;
        RecordReader::Result r = reader.next(cipher, got);
        switch (r) {
        case RecordReader::NEED_MORE: return true;
        case RecordReader::MESSAGE:
            if (expected) {
                bool known = false;
                for (uint32_t k = 0; k < expectedCount; ++k)
                    known = known || got.equals(expected[k]);
                if (!known || (strict && (opened >= expectedCount || !got.equals(expected[opened]))))
                    abort();
            }
            ++opened;
            break;
        case RecordReader::UNREADABLE:
            if (expected && strict)
                abort();
            break;
        case RecordReader::GARBAGE:
        case RecordReader::DECRYPTION_FAILED:
            if (!RecordReader::reason(r) || reader.buffered() != 0)
                abort();
            return false;
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static CbcHmacCipher* sender = makeCipher();
    static CbcHmacCipher* receiver = makeCipher();
    if (size < 1)
        return 0;
    uint8_t mode = data[0];
    ++data;
    --size;
    RecordReader reader;
    uint32_t opened = 0;
    if (mode & 1) {
        // Frames of at most 255 bytes, as the connection delivers them.
        while (size > 0) {
            size_t n = size < 255 ? size : 255;
            reader.append(data, (uint32_t)n);
            data += n;
            size -= n;
            if (!drain(reader, *receiver, nullptr, 0, false, opened))
                break;
        }
        return 0;
    }

    static const nv::message messages[2] = {known(1, 20), known(2, 600)};
    vector<unsigned char> stream;
    uint32_t starts[3];
    unsigned char iv[RECORD_IV_LENGTH] = {9, 8, 7};
    for (uint32_t k = 0; k < 2; ++k) {
        starts[k] = stream.size();
        if (!sealMessage(*sender, iv, messages[k], stream))
            abort();
    }
    starts[2] = stream.size();
    // Pairs of (position, xor mask) until a zero mask; then frame sizes.
    bool changed = false;
    while (size >= 3) {
        uint32_t at = (uint32_t)data[0] << 8 | data[1];
        uint8_t mask = data[2];
        data += 3;
        size -= 3;
        if (mask == 0)
            break;
        if (at < stream.size()) {
            stream[at] ^= mask;
            changed = true;
        }
    }
    // Each record is written on its own, so a record begins a frame and its
    // first frame holds at least the head.
    bool alive = true;
    for (uint32_t k = 0; k < 2 && alive; ++k) {
        uint32_t pos = starts[k];
        bool first = true;
        while (pos < starts[k + 1] && alive) {
            uint32_t n = 255;
            if (size > 0) {
                n = data[0] ? data[0] : 1;
                ++data;
                --size;
            }
            if (first && n < RECORD_HEAD_LENGTH)
                n = RECORD_HEAD_LENGTH;
            first = false;
            if (n > starts[k + 1] - pos)
                n = starts[k + 1] - pos;
            reader.append(stream.data() + pos, n);
            pos += n;
            alive = drain(reader, *receiver, messages, 2, !changed, opened);
        }
    }
    // A mutated stream may still open a record that was left untouched: it
    // must then be the very message that was sealed.
    if (!changed && (opened != 2 || !alive))
        abort();
    return 0;
}
