#include "tests/peer/framing.h"

namespace peer {

void appendFrames(uint8_t channel, const uint8_t* payload, size_t length, Bytes& out)
{
    out.reserve(out.size() + length + 2 * (length / 255 + 1));
    size_t at = 0;
    do {
        size_t n = length - at < 255 ? length - at : 255;
        out.push_back(static_cast<uint8_t>(n));
        out.push_back(at == 0 ? channel : 0xFF);
        out.insert(out.end(), payload + at, payload + at + n);
        at += n;
    } while (at < length);
}

Bytes frame(uint8_t channel, const Bytes& payload)
{
    Bytes out;
    appendFrames(channel, payload.data(), payload.size(), out);
    return out;
}

void Deframer::deliver(const uint8_t* f, const Sink& sink)
{
    uint32_t raw = f[1];
    if (raw != 0xFF)
        current = raw;
    sink(current, raw, f + 2, f[0]);
}

// Whole frames are handed on where they lie in the read; only a frame cut by
// the end of a read is copied aside, and completed from the next one. Keeps:
// pending is empty or holds the start of one frame, never a whole one.
void Deframer::feed(const uint8_t* data, size_t length, const Sink& sink)
{
    size_t at = 0;
    while (!pending.empty() && at < length) {
        const size_t whole = pending.size() < 2 ? 2 : 2 + size_t(pending[0]);
        const size_t n = whole - pending.size() < length - at ? whole - pending.size() : length - at;
        pending.insert(pending.end(), data + at, data + at + n);
        at += n;
        if (pending.size() >= 2 && pending.size() == 2 + size_t(pending[0])) {
            Bytes f;
            f.swap(pending);
            deliver(f.data(), sink);
        }
    }
    while (length - at >= 2 && length - at - 2 >= data[at]) {
        deliver(data + at, sink);
        at += 2 + size_t(data[at]);
    }
    if (at < length)
        pending.assign(data + at, data + length);
}

int PlainStream::next(Bytes& message)
{
    if (buffer.size() < 4)
        return 0;
    uint32_t n = buffer[0] | buffer[1] << 8 | buffer[2] << 16 | static_cast<uint32_t>(buffer[3]) << 24;
    if (n > MAX_MESSAGE)
        return -1;
    if (buffer.size() - 4 < n)
        return 0;
    message.assign(buffer.begin() + 4, buffer.begin() + 4 + n);
    buffer.erase(buffer.begin(), buffer.begin() + 4 + n);
    return 1;
}

Bytes plainMessage(const Bytes& m2)
{
    // Room for the whole message at once: one allocation, and no regrowth
    // of the four-byte head (which GCC 12 at -O1 misreads as a copy past it).
    uint32_t n = static_cast<uint32_t>(m2.size());
    Bytes out;
    out.reserve(4 + m2.size());
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<uint8_t>(n >> shift));
    out.insert(out.end(), m2.begin(), m2.end());
    return out;
}

} // namespace peer
