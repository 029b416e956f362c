#include "api/connection/frame_inbox.h"

#include <string.h>

void FrameInbox::walk(IFrameReceiver& receiver)
{
    ++depth;
    for (;;) {
        if (start > buffer.size()) // only reset() shrinks, and it clears start
            start = buffer.size();
        Frame frame;
        uint32_t used = reader.next(buffer.data() + start, buffer.size() - start, frame);
        if (!used)
            break;
        // A frame's length is one byte: the copy always fits, and it stays
        // valid when the receiver appends (the buffer may move) or resets.
        unsigned char payload[255];
        const uint32_t length = frame.length <= sizeof payload ? frame.length : sizeof payload;
        memcpy(payload, frame.data, length);
        const uint32_t channel = frame.channel;
        const uint32_t channelByte = frame.channelByte;
        start += used;
        receiver.onFrame(channel, channelByte, payload, length);
    }
    if (--depth == 0 && start) {
        if (start > buffer.size())
            start = buffer.size();
        buffer.erase(buffer.begin(), buffer.begin() + start);
        start = 0;
    }
}

void FrameInbox::reset()
{
    buffer.clear();
    start = 0;
    reader = FrameReader();
}
