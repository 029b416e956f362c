#pragma once
// Finds whole frames at the front of received bytes and tracks the channel
// that continuation frames belong to.
#include <stdint.h>

struct Frame {
    uint32_t channel;     // effective: a continuation takes its predecessor's
    uint32_t channelByte; // as received (0xFF for a continuation)
    const unsigned char* data;
    uint32_t length;
};

class FrameReader {
public:
    FrameReader() : currentChannel(255) {}

    // Looks at size bytes from data. When a whole frame starts there, fills
    // frame (its data points into the given bytes), makes its channel the
    // current one and answers the bytes it takes; answers 0 while the frame
    // is incomplete.
    // Invariants: reads only within [data, data + size); a frame's length is
    // one byte, so a frame never spans more than 257 bytes and no length from
    // the peer is trusted beyond what has arrived.
    [[nodiscard]] uint32_t next(const unsigned char* data, uint32_t size, Frame& frame);

    uint32_t getCurrentChannel() const { return currentChannel; }

private:
    uint32_t currentChannel;
};
