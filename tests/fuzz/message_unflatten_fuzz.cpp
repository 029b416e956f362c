// Message bytes from anywhere, "M2" or legacy: reading must not fault, and
// whatever reads cleanly must encode within its bound and read back equal.
#include <stdint.h>
#include <stdlib.h>

#include "foundation/message.h"

namespace {

// The form cannot carry more than 65535 elements; legacy bytes can build such
// an array by repeating a key, and the writer leaves it out.
bool fitsTheForm(const nv::message& m)
{
    vector<uint32_t> keys = m.keys();
    for (uint32_t i = 0; i < keys.size(); ++i) {
        uint32_t k = keys[i];
        uint32_t n = 0;
        switch (k & nv::FIELD_TYPE_MASK) {
        case nv::FIELD_BOOL_ARRAY: n = m.boolArraySize(k); break;
        case nv::FIELD_U32_ARRAY: n = m.u32ArraySize(k); break;
        case nv::FIELD_U64_ARRAY: n = m.u64ArraySize(k); break;
        case nv::FIELD_ADDR6_ARRAY: n = m.addr6ArraySize(k); break;
        case nv::FIELD_STRING_ARRAY: n = m.stringArraySize(k); break;
        case nv::FIELD_RAW_ARRAY: n = m.rawArraySize(k); break;
        case nv::FIELD_MESSAGE_ARRAY: n = m.messageArraySize(k); break;
        }
        if (n > 0xFFFF)
            return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    nv::message m;
    bool ok = m.unflatten(data, static_cast<uint32_t>(size));
    m.fieldCount();
    if (!ok || !fitsTheForm(m))
        return 0;

    uint32_t bound = m.flattenSize();
    nv::byte_vector bytes = m.flatten();
    if (bytes.size() > bound)
        abort();
    nv::message back;
    if (!back.unflatten(bytes))
        abort();
    if (!back.equals(m) || !m.equals(back) || !back.contains(m))
        abort();
    if (back.flatten().size() != bytes.size())
        abort();

    // A copy shares nothing it could change in the original.
    nv::message copy(back);
    copy.removeMatching(0, 0);
    if (copy.fieldCount() != 0 || !back.equals(m))
        abort();
    return 0;
}
