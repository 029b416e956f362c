#include "net/crypto/wipe.h"

#include <string.h>

#include "net/crypto/bigint.h"

void wipe(void* data, size_t length)
{
    if (!length)
        return;
    // A plain fill runs at the memory's speed; the empty statement after it
    // claims to read the bytes, so the optimiser may not drop the fill as a
    // dead store (a byte loop through a volatile pointer was a tenth of a
    // sealed transfer's own work).
    memset(data, 0, length);
    __asm__ __volatile__("" : : "r"(data) : "memory");
}

void wipe(string& text) { wipe(text.data(), text.length()); }

void wipe(vector<unsigned char>& bytes) { wipe(bytes.data(), bytes.size()); }

void wipe(BigInt& number) { wipe(number.data(), number.size() * sizeof(unsigned int)); }
