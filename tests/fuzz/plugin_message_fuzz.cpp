// Bytes from anywhere into the plug-in record ("M2" or the older form):
// reading never faults, the dump of what was read stays bounded, and what
// reads cleanly writes within its bound and reads back equal.
#include <stdint.h>
#include <stdlib.h>

#include "plugins/common/message.h"
#include "plugins/common/ostream.h"

namespace pw = plugin_world;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    pw::nv::message m;
    bool ok = m.unflatten(data, static_cast<uint32_t>(size));
    {
        pw::textbuf text;
        pw::ostream out(&text);
        m.dump(out, "", 0);
    }
    if (!ok)
        return 0;
    uint32_t bound = m.flattenSize();
    pw::byte_vector flat;
    m.flatten(flat);
    if (flat.size() > bound || flat.size() < 2)
        abort();
    pw::nv::message back;
    if (!back.unflatten(flat.data(), flat.size()))
        abort();
    if (!back.equals(m) || !m.equals(back))
        abort();
    return 0;
}
