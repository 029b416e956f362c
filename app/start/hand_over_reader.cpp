#include "app/start/hand_over_reader.h"
#include "app/start/launch_params.h"
#include "foundation/stream.h"

namespace {

enum ReadResult { READ_ALL, READ_SHORT, READ_FAILED };

// Reads until length bytes have come or the input ends; got counts them.
ReadResult readFully(IByteInput& input, unsigned char* buffer, uint32_t length, uint32_t& got, uint32_t& error)
{
    got = 0;
    while (got < length) {
        uint32_t n = 0;
        if (!input.read(buffer + got, length - got, n, error))
            return READ_FAILED;
        if (n == 0)
            return READ_SHORT;
        got += n;
    }
    return READ_ALL;
}

} // namespace

nv::message readHandOverFrom(IByteInput& input)
{
    unsigned char head[4];
    uint32_t got = 0, error = 0;
    switch (readFully(input, head, sizeof head, got, error)) {
    case READ_FAILED: logStream << "read len failed " << error << endl; return nv::message();
    case READ_SHORT: logStream << "bad read len" << endl; return nv::message();
    default: break;
    }
    const uint32_t length = static_cast<uint32_t>(head[0]) | static_cast<uint32_t>(head[1]) << 8 |
                            static_cast<uint32_t>(head[2]) << 16 | static_cast<uint32_t>(head[3]) << 24;
    if (length > HAND_OVER_MAX) {
        logStream << "ERROR: hand-over length " << length << " over the limit of " << HAND_OVER_MAX << endl;
        return nv::message();
    }
    nv::byte_vector bytes;
    bytes.resize(length);
    switch (readFully(input, bytes.data(), length, got, error)) {
    case READ_FAILED: logStream << "read msg failed " << error << endl; return nv::message();
    case READ_SHORT: logStream << "read trimmed msg" << endl; return nv::message();
    default: break;
    }
    return nv::message(bytes);
}

uint32_t handOverStartTick(const nv::message& params, uint32_t now)
{
    // A number field: hasField sees only the fields kept as nodes (texts,
    // messages, bytes), never a u32, so it would always answer now.
    return params.hasU32(PARAM_HAND_OVER_TICK) ? params.getU32(PARAM_HAND_OVER_TICK, now) : now;
}
