#pragma once
// The received bytes of one stream and the walk that hands out its whole
// frames. A frame's receiver may run a nested message loop that receives
// more bytes and walks again, or end the stream and start a new one: the
// walk keeps its place as an offset (start) and moves the rest of the
// buffer to the front once, when the outermost walk ends, instead of once
// per frame (a 32 KB chunk is some 130 frames).
#include <stdint.h>

#include "api/connection/frame_reader.h"
#include "foundation/vector.h"

class IFrameReceiver {
public:
    // data holds a copy of the payload, valid for the call only; the
    // receiver may append, walk again or reset meanwhile.
    virtual void onFrame(uint32_t channel, uint32_t channelByte, const unsigned char* data, uint32_t length) = 0;

protected:
    ~IFrameReceiver() {}
};

class FrameInbox {
public:
    // Readers append here; they never remove bytes.
    vector<unsigned char>& bytes() { return buffer; }

    // Hands every whole frame after the place to receiver, in order, each
    // once, nested walks included; a partial frame stays for later bytes.
    // Invariants: start <= buffer.size() whenever a frame is read; each
    // frame is taken (start moved past it) before it is handed out.
    void walk(IFrameReceiver& receiver);

    // A new stream: the old one's bytes, the walk's place and the
    // continuation channel go, so that nothing of it reaches the new
    // stream's receivers (a walk under way ends at once unless new bytes
    // arrive meanwhile).
    void reset();

    uint32_t undelivered() const { return buffer.size() - start; }

private:
    vector<unsigned char> buffer;
    uint32_t start = 0; // bytes before it are taken
    uint32_t depth = 0; // walks under way
    FrameReader reader;
};
