#pragma once
// The child's side of a hand-over: a 4-byte little-endian length N, then N
// bytes of one "M2" message, read from standard input.
#include <stdint.h>
#include "foundation/message.h"

// The largest message a hand-over may announce. A descriptor list and a skin
// are well below it; a larger length is refused before anything is allocated.
static const uint32_t HAND_OVER_MAX = 16u * 1024 * 1024;

class IByteInput {
public:
    virtual ~IByteInput() {}
    // Reads up to length bytes; false with the system's error code on a failed
    // read, true with got = 0 at the end of the input.
    virtual bool read(void* buffer, uint32_t length, uint32_t& got, uint32_t& error) = 0;
};

// Reads the parameters; an empty message on any failure, each failure logged.
// The message is read until all N bytes have come, since a pipe hands over at
// most what it buffers in one read.
nv::message readHandOverFrom(IByteInput& input);

// The same over the process's standard input.
nv::message readHandOver();

// The tick a handed-over session's start counts from: the parent's tick at
// the hand-over when the parameters carry it (so that the child's figure is
// the user's whole wait for the new window, its process start included),
// otherwise now.
uint32_t handOverStartTick(const nv::message& params, uint32_t now);
