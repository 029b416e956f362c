// A hand-over from anywhere: the reader must not fault or allocate beyond its
// limit, and what it makes of the bytes must not depend on how the pipe cuts
// them into pieces.
#include "app/start/hand_over_reader.h"
#include "foundation/stream.h"

#include <stdint.h>
#include <stdlib.h>
#include <string.h>

namespace {

class Pieces : public IByteInput {
public:
    Pieces(const uint8_t* data, size_t size, uint32_t piece) : data(data), size(size), piece(piece) {}
    bool read(void* buffer, uint32_t length, uint32_t& got, uint32_t&) override
    {
        size_t n = size - at;
        if (n > length)
            n = length;
        if (n > piece)
            n = piece;
        if (n)
            memcpy(buffer, data + at, n);
        at += n;
        got = static_cast<uint32_t>(n);
        return true;
    }
    const uint8_t* data;
    size_t size;
    uint32_t piece;
    size_t at = 0;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const uint32_t piece = 1 + data[0] % 7;
    Pieces whole(data + 1, size - 1, 0xFFFFFFFFu);
    Pieces cut(data + 1, size - 1, piece);
    stringbuf quiet;
    streambuf* previous = logStream.rdbuf(&quiet);
    nv::message a = readHandOverFrom(whole);
    nv::message b = readHandOverFrom(cut);
    logStream.rdbuf(previous);
    if (!a.equals(b))
        abort();
    return 0;
}
