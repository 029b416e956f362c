/*
 * Parses one frame per call and leaves the input in place; only the current channel carries over
 * between calls.
 */
#include "api/connection/frame_reader.h"

#include "api/connection/frame_writer.h"

uint32_t FrameReader::next(const unsigned char* data, uint32_t size, Frame& frame)
{
    if (size < FRAME_HEADER_SIZE)
        return 0;
    uint32_t length = data[0];
    // Cannot wrap, as size is at least 2 here: 5 bytes with length 4 give 3 < 4, so the frame
    // waits.
    if (size - FRAME_HEADER_SIZE < length)
        return 0;
    uint32_t channelByte = data[1];
    if (channelByte != CONTINUATION_CHANNEL)
        currentChannel = channelByte;
    frame.channel = currentChannel;
    frame.channelByte = channelByte;
    frame.data = data + FRAME_HEADER_SIZE;
    frame.length = length;
    return FRAME_HEADER_SIZE + length;
}
