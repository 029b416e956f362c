/*
 * Formats the progress line and measures the transfer rate. TransferRate compares the running byte
 * total with the one at its last sample; the caller passes the resulting rate to
 * transferProgressText.
 */
#include "app/files/transfer_progress.h"

#include <stdio.h>

#include "views/number_format.h"
#include "views/rate_convertors.h"

namespace {

const uint32_t NAME_SHOWN = 16;

void appendTenths(string& out, uint64_t bytes, uint64_t unit, const char* suffix)
{
    char text[48];
    snprintf(text, sizeof text, "%.1f %s", static_cast<double>(bytes) / static_cast<double>(unit), suffix);
    out += text;
}

} // namespace

string transferByteSize(uint64_t bytes)
{
    string s;
    // The limits are decimal but the units binary: 4999 gives "4999 B", 5000 gives "4.9 KiB" and
    // 5000000 gives "4.8 MiB".
    if (bytes < 5000) {
        appendDecimal(s, bytes);
        s += " B";
    } else if (bytes < 5000000) {
        appendTenths(s, bytes, 1024, "KiB");
    } else {
        appendTenths(s, bytes, 1048576, "MiB");
    }
    return s;
}

string transferProgressText(const char* verb, const string& name, uint64_t done, uint64_t total,
                            uint64_t bytesPerSecond)
{
    string s(verb);
    s += ' ';
    if (name.length() > NAME_SHOWN) {
        s.append(name.data(), NAME_SHOWN);
        s += "...";
    } else {
        s += name;
    }
    s += " (";
    s += transferByteSize(done);
    s += " of ";
    s += transferByteSize(total);
    // The bit-rate form takes 32 bits: faster than 4 Gbps shows as that.
    uint64_t bits = bytesPerSecond * 8;
    s += bitrate2string(" at ", bits > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<unsigned int>(bits));
    s += ')';
    return s;
}

void TransferRate::restart(uint32_t nowMs)
{
    sampleMs = nowMs;
    sampleBytes = 0;
    rate = 0;
}

bool TransferRate::sample(uint32_t nowMs, uint64_t doneBytes)
{
    uint32_t elapsed = nowMs - sampleMs; // wraps with the millisecond clock
    // Too early: the old sample stays, so the next one covers the whole span since then.
    if (elapsed < SAMPLE_MS)
        return false;
    // Bytes x 10 per tenth of a second; elapsed >= 500 keeps the divisor >= 5.
    uint64_t sent = doneBytes >= sampleBytes ? doneBytes - sampleBytes : 0;
    // 64000 bytes in 1650 ms: 1650 / 100 is 16, and 640000 / 16 gives 40000 bytes per second. A
    // total that went backwards counts as nothing sent.
    rate = sent * 10 / (elapsed / 100);
    sampleMs = nowMs;
    sampleBytes = doneBytes;
    return true;
}
