/*
 * Folds a name's bytes into 16 bits; equal halves would cancel to 0, so they give 1 instead.
 */
#include "kwt/table/column_hash.h"

uint16_t columnHash(const string& name)
{
    uint32_t h = 0;
    const char* bytes = name.c_str();
    for (uint32_t i = 0; i < name.size(); ++i)
        h = (h << 1) ^ static_cast<unsigned char>(bytes[i]);
    uint32_t lo = h & 0xFFFFu;
    uint32_t hi = h >> 16;
    uint32_t hash = lo ^ hi;
    if (lo == hi)
        hash += 1;
    return static_cast<uint16_t>(hash);
}
