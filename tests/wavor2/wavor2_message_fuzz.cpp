// Bytes from anywhere into wavor2's older record ("M2" or the older form):
// the read never faults and never reports, so whatever it kept must dump,
// write within its bound and read back equal.
#include <stdint.h>
#include <stdlib.h>

#include "plugins/wavor2/support/message.h"
#include "plugins/wavor2/support/ostream.h"

namespace po = plugin_older;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    po::nv::message m;
    m.unflatten(data, static_cast<uint32_t>(size));
    {
        po::textbuf text;
        po::ostream out(&text);
        m.dump(out, "");
    }
    uint32_t bound = m.flattenSize();
    po::byte_vector flat;
    m.flatten(flat);
    if (flat.size() > bound || flat.size() < 2)
        abort();
    po::nv::message back;
    back.unflatten(flat.data(), flat.size());
    if (!back.equals(m) || !m.equals(back))
        abort();
    return 0;
}
