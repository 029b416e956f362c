// Any sequence of channel-2 frames as replies to the block protocol: the
// fetch stays within each frame, never hands the sink more than the blocks it
// announced, and ends failed or done without hanging on to its sink wrongly.
#include <stddef.h>
#include <stdint.h>

#include "app/download/file_fetch.h"
#include "tests/support/memory_connection.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 1 << 16)
        return 0;
    Reference<MemoryConnection> wire(new MemoryConnection());
    Reference<FileFetch> fetch(new FileFetch(wire));
    Reference<MemorySink> sink(new MemorySink());
    fetch->start(sink, string("quenlib.jg"), true, nullptr);
    uint64_t announced = 0;
    // Each frame: one byte (bit 0: continuation), one length byte, the bytes.
    size_t at = 0;
    while (at + 2 <= size && !fetch->isDone()) {
        bool continuation = data[at] & 1;
        size_t n = data[at + 1];
        at += 2;
        if (n > size - at)
            n = size - at;
        if (!continuation && n >= 18 && data[at + 11] == 1)
            announced += (uint32_t(data[at + 12]) << 8) | data[at + 13];
        wire->frame(2, continuation ? MemoryConnection::CONTINUATION : 2, data + at, static_cast<uint32_t>(n));
        at += n;
    }
    if (sink->received() > announced)
        __builtin_trap();
    if (fetch->failed() && !fetch->isDone())
        __builtin_trap();
    return 0;
}
