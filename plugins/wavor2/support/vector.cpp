/*
 * Manages the untyped block under every vector: reserve_raw and alloc_int return early when there
 * is room, otherwise pick a new size and let moveTo swap the blocks.
 */
#include "plugins/wavor2/support/vector.h"

WAVOR2_BEGIN

void vector_base::moveTo(uint32_t newCapacityBytes)
{
    // newCapacityBytes must be at least the used bytes, because all of them are copied.
    uint32_t used = byteSize();
    char* block = static_cast<char*>(pluginAlloc(newCapacityBytes));
    if (used)
        memcpy(block, first, used);
    pluginFree(first);
    first = block;
    last = block + used;
    capacityEnd = block + newCapacityBytes;
}

// Computed in 64 bits: doubling must not wrap into a block smaller than the
// need; a size past 32 bits cannot be met and is out of memory.
uint64_t reserveRawBytes(uint32_t usedBytes, uint32_t neededBytes, uint32_t elementSize)
{
    uint64_t wanted = uint64_t(usedBytes) * 2;
    if (wanted < neededBytes)
        wanted = neededBytes;
    // With 4-byte elements the first one gets 32 bytes; at 40 used and 44 needed, doubling gives
    // 80.
    if (wanted < uint64_t(elementSize) * 8)
        wanted = uint64_t(elementSize) * 8;
    return wanted;
}

void vector_base::reserve_raw(uint32_t neededBytes, uint32_t elementSize)
{
    if (neededBytes <= byteCapacity() && first)
        return;
    // Reserving nothing on an empty vector keeps its three pointers null.
    if (neededBytes == 0)
        return;
    uint64_t wanted = reserveRawBytes(byteSize(), neededBytes, elementSize);
    if (wanted > 0xFFFFFFFFu)
        pluginAbort();
    moveTo(static_cast<uint32_t>(wanted));
}

void vector_base::alloc_int(uint32_t neededBytes)
{
    if (neededBytes <= byteCapacity() && first)
        return;
    if (neededBytes == 0)
        return;
    uint64_t wanted = uint64_t(byteSize()) * 2;
    if (wanted < neededBytes)
        wanted = neededBytes;
    // Sizes up to 16 become 16, so a byte vector's first push gets 16 bytes and its seventeenth
    // 32.
    if (wanted < 17)
        wanted = 16;
    if (wanted > 0xFFFFFFFFu)
        pluginAbort();
    moveTo(static_cast<uint32_t>(wanted));
}

WAVOR2_END
