#include "net/crypto/wipe.h"

void wipe(void* data, size_t length)
{
    volatile unsigned char* p = (volatile unsigned char*)data;
    for (size_t k = 0; k < length; ++k)
        p[k] = 0;
}
