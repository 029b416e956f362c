#pragma once
// The progress line of an upload or download and the rate behind it.
// Counts are 64-bit so that totals past 4 GiB neither wrap nor divide wrong.
#include <stdint.h>

#include "foundation/string.h"

// "%u B" below 5000, "%.1f KiB" below 5000000, else "%.1f MiB".
string transferByteSize(uint64_t bytes);

// "<verb> <name> (<done> of <total>[ at <rate>])": the name cut to its first
// 16 characters and "..." when longer, nothing for the rate while it is 0.
// `bytesPerSecond` is shown in bits per second.
string transferProgressText(const char* verb, const string& name, uint64_t done, uint64_t total,
                            uint64_t bytesPerSecond);

// Samples the rate at most every 500 ms, so the line does not flicker with
// every chunk.
class TransferRate {
public:
    explicit TransferRate(uint32_t startMs = 0) { restart(startMs); }
    void restart(uint32_t nowMs);
    // `doneBytes` is the running total; answers whether the rate was sampled.
    bool sample(uint32_t nowMs, uint64_t doneBytes);
    uint64_t bytesPerSecond() const { return rate; }

    static const uint32_t SAMPLE_MS = 500;

private:
    uint32_t sampleMs;
    uint64_t sampleBytes;
    uint64_t rate;
};
