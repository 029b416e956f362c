#pragma once
// What a dying program sends on its link: the lead-in (256 zero bytes, a 1
// and two zero bytes, which read as 128 empty frames of channel 0 and one
// frame of one zero byte), its report in frames of channel 4 and their
// continuations, and the end mark (a continuation of one zero byte). The
// peer keeps it per link for the test to read.
#include <stddef.h>
#include <stdint.h>

#include <string>

namespace peer {

class CrashCapture {
public:
    // One frame as the deframer gives it: the channel it belongs to and the
    // raw channel byte (0xFF for a continuation).
    void onFrame(uint32_t channel, uint32_t raw, const uint8_t* data, size_t length);
    bool leadIn() const { return lead; }
    bool ended() const { return end; }
    size_t frames() const { return count; }
    const std::string& report() const { return text; }

private:
    enum : uint32_t { LEAD_IN_EMPTY_FRAMES = 128, CHANNEL = 4, CONTINUATION = 0xFF };
    uint32_t emptyFrames = 0;
    bool lead = false;
    bool end = false;
    size_t count = 0;
    std::string text;
};

} // namespace peer
