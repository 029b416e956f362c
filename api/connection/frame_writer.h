#pragma once
// Cuts a payload into frames of the device byte stream: each frame is a
// length byte, a channel byte and at most 255 payload bytes; the frames after
// the first carry the continuation channel.
#include <stdint.h>

#include "foundation/vector.h"

enum : uint32_t {
    FRAME_MAX_PAYLOAD = 255,
    FRAME_HEADER_SIZE = 2,
    CONTINUATION_CHANNEL = 0xFF,
};

// Appends the frames of length bytes on channel to out. An empty payload is
// one empty frame, so that the peer still sees the write.
void appendFrames(vector<unsigned char>& out, uint8_t channel, const unsigned char* data, uint32_t length);

// How many bytes appendFrames adds for a payload of length bytes.
uint64_t framedSize(uint32_t length);
