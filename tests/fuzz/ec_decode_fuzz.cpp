// Arbitrary bytes as an encoded curve point: decoding and the validity test
// must stay within bounds and agree with a re-encoding.
#include "net/crypto/ec.h"

#include <stddef.h>
#include <stdint.h>
#include <string.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const EcCurve* curve = new EcCurve();
    if (size > 64)
        return 0;
    EcPoint p = curve->decode(data, static_cast<uint32_t>(size));
    bool valid = curve->isValid(p);
    if (size != 33 && !curve->isInfinity(p))
        __builtin_trap();
    if (valid) {
        vector<unsigned char> again = curve->encode(p);
        if (again.size() != 33)
            __builtin_trap();
        // The encoding is canonical: u below p and a parity byte of 0 or 1.
        EcPoint q = curve->decode(again);
        if (!curve->isValid(q) || curve->encode(q) != again)
            __builtin_trap();
        // A parity byte of 0 or 1 asks for that y; any other value asks for
        // the negated root, which may have either parity.
        if (memcmp(again.data(), data, 32) == 0 && data[32] <= 1 && again[32] != data[32])
            __builtin_trap();
    }
    return 0;
}
