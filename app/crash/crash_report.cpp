/*
 * Collects report text in a fixed buffer and sends it as framed pieces. Appends only fill the
 * buffer; flush frames it, logs it and empties it, while the lead-in and end mark bypass it.
 */
#include "app/crash/crash_report.h"
#include <string.h>

void formatHex(uint64_t value, char* out, uint32_t digits, bool blank)
{
    static const char HEX[] = "0123456789abcdef";
    for (uint32_t i = digits; i > 0; --i) {
        out[i - 1] = HEX[value & 0xF];
        value >>= 4;
    }
    if (!blank || digits == 0)
        return;
    // With 8 digits, 0x1a2b gives "___ 1a2b" and 5 gives "_______5", since the last digit is not
    // counted as a leading zero.
    uint32_t zeros = 0;
    while (zeros + 1 < digits && out[zeros] == '0')
        ++zeros;
    for (uint32_t i = 0; i < zeros; ++i)
        out[i] = '_';
    if (zeros > 0 && zeros + 1 < digits)
        out[zeros - 1] = ' ';
}

CrashReport::CrashReport(ICrashReportTarget& target, bool linked) : target(target), link(linked) {}

void CrashReport::appendText(const char* text) { appendBytes(text, static_cast<uint32_t>(strlen(text))); }

void CrashReport::appendBytes(const void* data, uint32_t length)
{
    // Text past the capacity is cut without notice until a flush makes room.
    const uint32_t room = CAPACITY - used;
    if (length > room)
        length = room;
    memcpy(buffer + used, data, length);
    used += length;
}

void CrashReport::appendHex(uint64_t value, uint32_t digits, bool blank)
{
    char text[16];
    if (digits > sizeof text)
        digits = sizeof text;
    formatHex(value, text, digits, blank);
    appendBytes(text, digits);
}

void CrashReport::sendRaw(const uint8_t* data, uint32_t length)
{
    if (link && !target.send(data, length))
        link = false;
}

void CrashReport::sendLeadIn()
{
    uint8_t lead[LEAD_IN] = {};
    lead[256] = 1;
    sendRaw(lead, LEAD_IN);
}

void CrashReport::flush()
{
    uint8_t frame[2 + MAX_PIECE];
    uint8_t channel = CHANNEL;
    // 600 bytes go out as pieces of 255, 255 and 90, the first on channel 4 and the others on the
    // continuation channel. A failed send ends the loop, but the log below still gets the whole
    // text.
    for (uint32_t pos = 0; pos < used && link; pos += MAX_PIECE) {
        const uint32_t piece = used - pos < MAX_PIECE ? used - pos : MAX_PIECE;
        frame[0] = static_cast<uint8_t>(piece);
        frame[1] = channel;
        memcpy(frame + 2, buffer + pos, piece);
        sendRaw(frame, piece + 2);
        channel = CONTINUATION;
    }
    target.log(text());
    used = 0;
}

void CrashReport::sendEndMark()
{
    const uint8_t mark[3] = {1, CONTINUATION, 0};
    sendRaw(mark, sizeof mark);
}
