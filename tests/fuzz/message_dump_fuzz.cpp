// The dump of any message that bytes from anywhere produce, whole or cut
// short by a read fault: into a stream and into a small fixed buffer.
#include <stdint.h>
#include <stdlib.h>

#include "foundation/buffer_writer.h"
#include "foundation/message.h"
#include "foundation/stream.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    nv::message m;
    // A refused input still leaves the fields read before the fault to dump.
    static_cast<void>(m.unflatten(data, static_cast<uint32_t>(size)));

    ostringstream text;
    m.dump(text, "> ", 0);

    unsigned char small[257];
    small[256] = 0x5A;
    BufferWriter writer(small, 256);
    m.dump(writer, "", 1);
    if (writer.position() > 256 || small[256] != 0x5A)
        abort();
    return 0;
}
