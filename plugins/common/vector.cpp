/*
 * Grows a block of raw bytes under two policies: reserve_raw adds room for eight more elements,
 * while alloc_int doubles the bytes in use. Both leave the copying and the pointer update to
 * moveTo.
 */
#include "plugins/common/vector.h"

PLUGIN_BEGIN

void vector_base::moveTo(uint32_t newCapacityBytes, const char* fatalText)
{
    uint32_t used = byteSize();
    char* block = static_cast<char*>(pluginAlloc(newCapacityBytes, fatalText));
    if (used)
        memcpy(block, first, used);
    pluginFree(first);
    first = block;
    last = block + used;
    capacityEnd = block + newCapacityBytes;
}

void vector_base::reserve_raw(uint32_t neededBytes, uint32_t elementSize)
{
    if (neededBytes <= byteCapacity() && first)
        return;
    if (neededBytes == 0)
        return;
    // The extra room must not wrap: a size that cannot be met is fatal.
    uint64_t wanted = uint64_t(neededBytes) + uint64_t(elementSize) * 8;
    // For 40 bytes needed and 4-byte elements, wanted is 72.
    if (wanted > 0xFFFFFFFFu)
        pluginFatal("vector_base::reserve_raw out of memory");
    moveTo(static_cast<uint32_t>(wanted), "vector_base::reserve_raw out of memory");
}

void vector_base::alloc_int(uint32_t neededBytes)
{
    if (neededBytes <= byteCapacity() && first)
        return;
    if (neededBytes == 0)
        return;
    uint64_t wanted = uint64_t(byteSize()) * 2;
    // With 20 bytes in use, a need of 24 gives 40 and a need of 100 gives 100.
    if (wanted < neededBytes)
        wanted = neededBytes;
    // Here wanted is at most 16, so rounding up still covers the need.
    if (wanted < 17)
        wanted = 16;
    if (wanted > 0xFFFFFFFFu)
        pluginFatal("vector<unsigned char>::alloc_int out of memory");
    moveTo(static_cast<uint32_t>(wanted), "vector<unsigned char>::alloc_int out of memory");
}

PLUGIN_END
