#pragma once
// The text of a crash report and its way out: a fixed buffer (a dying process
// must not ask the heap for anything), and the frames of channel 4 of the
// device's byte stream. Invariants: the buffer never holds more than CAPACITY
// bytes whatever is appended; no send is tried after one has failed, so a
// device that stopped reading costs the dying process one bounded send at
// most, not one per frame.
#include <stdint.h>

#include "foundation/string.h"

// Writes `digits` lower-case hex digits of value (its low bits) to out, no
// NUL. With blank, the leading zeros become "_" except the last of them,
// which becomes a space; when all but the last digit are zero they all
// become "_"; the last digit is always written.
void formatHex(uint64_t value, char* out, uint32_t digits, bool blank);

// Where a report goes: the device link (sends) and the program's log (one
// line per flushed section). Not counted: the crash path holds it on its
// stack for the time of the report.
class ICrashReportTarget {
public:
    // False when the bytes were not all taken (link closed, send timed out).
    virtual bool send(const uint8_t* data, uint32_t length) = 0;
    virtual void log(textref line) = 0;

protected:
    ~ICrashReportTarget() {}
};

class CrashReport {
public:
    enum : uint32_t { CAPACITY = 1300, MAX_PIECE = 255, CHANNEL = 4, CONTINUATION = 0xFF, LEAD_IN = 259 };

    // target may have no link: then every section goes to the log only.
    CrashReport(ICrashReportTarget& target, bool linked);

    void appendText(const char* text);
    void appendBytes(const void* data, uint32_t length);
    void appendHex32(uint32_t value) { appendHex(value, 8, true); }
    void appendHex64(uint64_t value) { appendHex(value, 16, true); }
    void appendHex(uint64_t value, uint32_t digits, bool blank);

    textref text() const { return textref(buffer, used); }
    uint32_t length() const { return used; }
    bool linked() const { return link; }

    // 256 zero bytes, a 1 and two zero bytes: the device's cue that a report
    // follows on the stream.
    void sendLeadIn();
    // Sends the section in frames (when linked), logs it, empties the buffer.
    void flush();
    // One frame of length 1 on the continuation channel holding a zero byte.
    void sendEndMark();

private:
    void sendRaw(const uint8_t* data, uint32_t length);

    ICrashReportTarget& target;
    bool link;
    uint32_t used = 0;
    char buffer[CAPACITY];
};
