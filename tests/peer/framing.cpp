#include "tests/peer/framing.h"

namespace peer {

Bytes frame(uint8_t channel, const Bytes& payload)
{
    Bytes out;
    size_t at = 0;
    do {
        size_t n = payload.size() - at < 255 ? payload.size() - at : 255;
        out.push_back(static_cast<uint8_t>(n));
        out.push_back(at == 0 ? channel : 0xFF);
        out.insert(out.end(), payload.begin() + at, payload.begin() + at + n);
        at += n;
    } while (at < payload.size());
    return out;
}

void Deframer::feed(const uint8_t* data, size_t length, const Sink& sink)
{
    pending.insert(pending.end(), data, data + length);
    size_t at = 0;
    while (pending.size() - at >= 2 && pending.size() - at - 2 >= pending[at]) {
        uint32_t n = pending[at];
        uint32_t raw = pending[at + 1];
        if (raw != 0xFF)
            current = raw;
        sink(current, raw, pending.data() + at + 2, n);
        at += 2 + n;
    }
    pending.erase(pending.begin(), pending.begin() + at);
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
    uint32_t n = static_cast<uint32_t>(m2.size());
    Bytes out = {static_cast<uint8_t>(n), static_cast<uint8_t>(n >> 8), static_cast<uint8_t>(n >> 16),
                 static_cast<uint8_t>(n >> 24)};
    out.insert(out.end(), m2.begin(), m2.end());
    return out;
}

} // namespace peer
