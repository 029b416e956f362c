/*
 * Splits a payload into frames and computes the framed size by the same rule.
 */
#include "api/connection/frame_writer.h"

void appendFrames(vector<unsigned char>& out, uint8_t channel, const unsigned char* data, uint32_t length)
{
    uint32_t offset = 0;
    uint8_t header[FRAME_HEADER_SIZE];
    // 600 bytes go out as 255, 255 and 90; testing last gives an empty payload its one header.
    do {
        uint32_t rest = length - offset;
        uint32_t n = rest < FRAME_MAX_PAYLOAD ? rest : FRAME_MAX_PAYLOAD;
        header[0] = static_cast<uint8_t>(n);
        header[1] = offset == 0 ? channel : static_cast<uint8_t>(CONTINUATION_CHANNEL);
        out.append(header, FRAME_HEADER_SIZE);
        if (n)
            out.append(data + offset, n);
        offset += n;
    } while (offset < length);
}

uint64_t framedSize(uint32_t length)
{
    // Rounds up in 64 bits, so a length near 2^32 cannot wrap: 600 gives 3 frames, 606 bytes in
    // all.
    uint64_t frames = length == 0 ? 1 : (static_cast<uint64_t>(length) + FRAME_MAX_PAYLOAD - 1) / FRAME_MAX_PAYLOAD;
    return frames * FRAME_HEADER_SIZE + length;
}
