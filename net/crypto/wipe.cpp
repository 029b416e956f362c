#include "net/crypto/wipe.h"

#include "net/crypto/bigint.h"

void wipe(void* data, size_t length)
{
    volatile unsigned char* p = (volatile unsigned char*)data;
    for (size_t k = 0; k < length; ++k)
        p[k] = 0;
}

void wipe(string& text) { wipe(text.data(), text.length()); }

void wipe(vector<unsigned char>& bytes) { wipe(bytes.data(), bytes.size()); }

void wipe(BigInt& number) { wipe(number.data(), number.size() * sizeof(unsigned int)); }
