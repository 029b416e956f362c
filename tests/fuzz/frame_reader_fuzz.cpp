// The frame reader over any bytes, cut at points the input chooses: frames
// found in pieces must equal frames found in the whole, and none may point
// outside what arrived.
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include "api/connection/frame_reader.h"
#include "foundation/vector.h"

namespace {

struct Sink {
    vector<unsigned char> log; // channel, channel byte, length, data of each frame
    void add(const Frame& f)
    {
        unsigned char h[3] = {static_cast<unsigned char>(f.channel), static_cast<unsigned char>(f.channelByte),
                              static_cast<unsigned char>(f.length)};
        log.append(h, 3);
        if (f.length)
            log.append(f.data, f.length);
    }
};

void readAll(FrameReader& reader, vector<unsigned char>& pending, Sink& sink)
{
    Frame f;
    uint32_t used;
    while ((used = reader.next(pending.data(), pending.size(), f)) != 0) {
        if (used > pending.size() || f.data < pending.data() || f.data + f.length > pending.data() + pending.size())
            abort();
        sink.add(f);
        pending.erase(pending.begin(), pending.begin() + used);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1 || size > 1 << 16)
        return 0;
    // The first byte picks the piece size; the rest is the stream.
    uint32_t piece = data[0] + 1u;
    const uint8_t* stream = data + 1;
    uint32_t n = static_cast<uint32_t>(size - 1);

    FrameReader wholeReader;
    vector<unsigned char> whole(static_cast<const void*>(stream), n);
    Sink wholeSink;
    readAll(wholeReader, whole, wholeSink);

    FrameReader pieceReader;
    vector<unsigned char> pending;
    Sink pieceSink;
    for (uint32_t at = 0; at < n; at += piece) {
        uint32_t k = n - at < piece ? n - at : piece;
        pending.append(stream + at, k);
        readAll(pieceReader, pending, pieceSink);
    }
    if (wholeSink.log.size() != pieceSink.log.size() ||
        (wholeSink.log.size() && memcmp(wholeSink.log.data(), pieceSink.log.data(), wholeSink.log.size()) != 0) ||
        whole.size() != pending.size() || wholeReader.getCurrentChannel() != pieceReader.getCurrentChannel())
        abort();
    return 0;
}
