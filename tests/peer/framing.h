#pragma once
// The peer's own view of the framed stream (written apart from the client's
// frame code, so that each checks the other): frames of a length byte, a
// channel byte and at most 255 bytes, continuations on channel 0xFF; and the
// plain message form used until the secure session exists: on one channel,
// each message is a 32-bit little-endian length followed by its "M2" bytes.
#include <stddef.h>
#include <stdint.h>

#include <functional>
#include <vector>

namespace peer {

typedef std::vector<uint8_t> Bytes;

Bytes frame(uint8_t channel, const Bytes& payload);
// The frames of the payload, appended to out.
void appendFrames(uint8_t channel, const uint8_t* payload, size_t length, Bytes& out);

class Deframer {
public:
    // channel: effective (a continuation takes its predecessor's); raw: as received.
    typedef std::function<void(uint32_t channel, uint32_t raw, const uint8_t* data, size_t length)> Sink;

    void feed(const uint8_t* data, size_t length, const Sink& sink);
    size_t pendingBytes() const { return pending.size(); }

private:
    // Hands on one whole frame that starts at f.
    void deliver(const uint8_t* f, const Sink& sink);

    Bytes pending;
    uint32_t current = 255;
};

// Collects the payload bytes of one channel and cuts them into plain messages.
class PlainStream {
public:
    enum : uint32_t { MAX_MESSAGE = 1u << 20 };

    void append(const uint8_t* data, size_t length) { buffer.insert(buffer.end(), data, data + length); }
    // Answers 1 with the next message, 0 when it has not fully arrived, -1
    // when the length is beyond any sane message (the stream is garbage).
    int next(Bytes& message);

private:
    Bytes buffer;
};

Bytes plainMessage(const Bytes& m2);

} // namespace peer
