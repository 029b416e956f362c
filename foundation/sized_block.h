#pragma once
// Heap blocks that carry the size they were asked for just before their
// first byte, so that a container learns its capacity with one load instead
// of a call into the heap on every append. The recorded size is the size
// requested, which the container's growth rules fix.
#include <stddef.h>

// A block of the given bytes, or null when the heap has no room.
void* sizedBlockAllocate(size_t bytes);
// The block moved or grown in place to the given bytes, keeping its contents
// (null is allocated); null when the heap has no room, and then the old
// block stays as it was.
void* sizedBlockResize(void* block, size_t bytes);
void sizedBlockFree(void* block);

// Two words keep the alignment the heap gives its own blocks.
const size_t sizedBlockHeader = 2 * sizeof(size_t);

// The recorded size; 0 for null.
inline size_t sizedBlockSize(const void* block) { return block ? static_cast<const size_t*>(block)[-1] : 0; }
