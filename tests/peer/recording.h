#pragma once
// What a session's links brought: the raw bytes and the messages opened from
// them, for tests that check what the client sent. Counts are always kept;
// contents only up to a bound, so that a transfer of hundreds of megabytes
// neither holds them all in memory nor pays for growing a block that large.
// Past the bound the contents are no longer whole and are not handed out.
#include <stddef.h>
#include <stdint.h>

#include <vector>

#include "tests/peer/framing.h"

namespace peer {

class Recording {
public:
    enum : size_t { DEFAULT_BOUND = 16u << 20 };

    explicit Recording(size_t bound = DEFAULT_BOUND) : bound(bound) {}

    void addBytes(const uint8_t* data, size_t length);
    void addMessage(const Bytes& m2);

    size_t byteCount() const { return bytesSeen; }
    size_t messageCount() const { return messagesSeen; }
    // False once the contents passed the bound: bytes() and messages() then
    // hold only the start.
    bool whole() const { return !dropped; }
    const Bytes& bytes() const { return received; }
    const std::vector<Bytes>& messages() const { return opened; }

private:
    bool keep(size_t length);

    size_t bound;
    size_t kept = 0;
    bool dropped = false;
    size_t bytesSeen = 0;
    size_t messagesSeen = 0;
    Bytes received;
    std::vector<Bytes> opened;
};

} // namespace peer
