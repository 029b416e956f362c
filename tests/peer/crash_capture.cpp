/*
 * Takes one link's frames in order through three states: lead-in, report, ended.
 */
#include "tests/peer/crash_capture.h"

namespace peer {

void CrashCapture::onFrame(uint32_t channel, uint32_t raw, const uint8_t* data, size_t length)
{
    if (!lead) {
        if (raw == 0 && length == 0) {
            ++emptyFrames;
        } else if (raw == 0 && length == 1 && data[0] == 0 && emptyFrames >= LEAD_IN_EMPTY_FRAMES) {
            lead = true;
        } else {
            // A frame that fits neither pattern restarts the count, so the 128 empty frames must
            // come unbroken.
            emptyFrames = 0;
        }
        return;
    }
    if (end || channel != CHANNEL)
        return;
    if (raw == CONTINUATION && length == 1 && data[0] == 0) {
        end = true;
        return;
    }
    text.append(reinterpret_cast<const char*>(data), length);
    ++count;
}

} // namespace peer
