/*
 * Gathers the differences of all byte pairs in one value with no early exit; zero length counts as
 * equal.
 */
#include "net/crypto/constant_time.h"

bool constantTimeEqual(const void* a, const void* b, uint32_t length)
{
    const volatile unsigned char* x = (const volatile unsigned char*)a;
    const volatile unsigned char* y = (const volatile unsigned char*)b;
    unsigned char diff = 0;
    for (uint32_t k = 0; k < length; ++k)
        diff |= (unsigned char)(x[k] ^ y[k]);
    return diff == 0;
}
