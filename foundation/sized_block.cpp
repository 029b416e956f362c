#include "foundation/sized_block.h"

#include <stdlib.h>
#include <string.h>

#include "foundation/counted_blocks.h"
#include "foundation/descriptor_blocks.h"
#include "foundation/object_set.h"

// Under the address sanitizer every block is a heap block, which it checks
// one by one, except the cuts of an open set: a set's lists go with its drop
// as its objects do, and a released or dropped one is poisoned.
#if defined(__SANITIZE_ADDRESS__)
#define ZV_SIZED_BLOCKS_FROM_HEAP 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZV_SIZED_BLOCKS_FROM_HEAP 1
#endif
#endif
#if defined(ZV_SIZED_BLOCKS_FROM_HEAP)
#include <sanitizer/asan_interface.h>
#endif

namespace {

// The first header word says where the block lives: the heap, or a cut of
// the descriptor blocks.
const size_t fromHeap = 0;
const size_t fromDescriptorBlocks = 1;
// A heap block lent for a list that will be settled (sizedBlockForSettling),
// which its settle gives back.
const size_t lentForSettling = 2;

// No room yet, growing into the descriptor blocks; shared by every such
// container, never written nor released.
const size_t noneInDescriptorBlocks[2] = {fromDescriptorBlocks, 0};

void* stamped(void* raw, size_t where, size_t bytes)
{
    if (!raw)
        return nullptr;
    size_t* words = static_cast<size_t*>(raw);
    words[0] = where;
    words[1] = bytes;
    return static_cast<char*>(raw) + sizedBlockHeader;
}

void* rawOf(void* block) { return static_cast<char*>(block) - sizedBlockHeader; }

size_t whereOf(const void* block) { return static_cast<const size_t*>(block)[-2]; }

bool isNone(const void* block) { return block == noneInDescriptorBlocks + 2; }

bool onHeap(const void* block) { return whereOf(block) != fromDescriptorBlocks; }

// Where a cut grows: in the open set when it lies there (so a list of the
// set's objects stays with them), in the descriptor blocks otherwise.
BlockCutter& cutterOf(void* block)
{
    BlockCutter* open = ObjectSet::openCutter();
    if (open && !isNone(block) && BlockCutter::liveSetOf(rawOf(block)) == open)
        return *open;
    return descriptorBlocks();
}

bool oversized(size_t bytes) { return bytes > static_cast<size_t>(-1) - sizedBlockHeader; }

// A new block of the given bytes from the cutter; under the address
// sanitizer only an open set's cutter cuts, the rest is the heap.
void* cutBlock(BlockCutter& cutter, size_t bytes)
{
#if defined(ZV_SIZED_BLOCKS_FROM_HEAP)
    if (&cutter != ObjectSet::openCutter())
        return stamped(malloc(sizedBlockHeader + bytes), fromHeap, bytes);
#endif
    return stamped(cutter.cut(sizedBlockHeader + bytes, sizedBlockHeader), fromDescriptorBlocks, bytes);
}

#if !defined(ZV_SIZED_BLOCKS_FROM_HEAP)
// The lent blocks given back, the latest on top: the lists of one object
// take them again at once, and the objects of a set are alike, so a block
// seldom needs to grow. At most a few dozen are lent at once (objects
// realized inside another's realize take their own); one given back past
// the count is freed.
struct LentBlock {
    void* block;
    size_t bytes;
};
const unsigned int blocksKeptForLending = 32;
LentBlock keptForLending[blocksKeptForLending];
unsigned int keptCount = 0;
#endif

} // namespace

void* sizedBlockAllocate(size_t bytes)
{
    if (oversized(bytes))
        return nullptr;
    return stamped(malloc(sizedBlockHeader + bytes), fromHeap, bytes);
}

void* sizedBlockResize(void* block, size_t bytes)
{
    if (!block)
        return sizedBlockAllocate(bytes);
    if (oversized(bytes))
        return nullptr;
    if (onHeap(block)) {
        // Read before the block moves: a lent block stays lent.
        const size_t where = whereOf(block);
        return stamped(realloc(rawOf(block), sizedBlockHeader + bytes), where, bytes);
    }
    BlockCutter& cutter = cutterOf(block);
    if (!isNone(block) &&
        cutter.resizeInPlace(rawOf(block), sizedBlockHeader + sizedBlockSize(block), sizedBlockHeader + bytes))
        return stamped(rawOf(block), fromDescriptorBlocks, bytes);
    void* grown = cutBlock(cutter, bytes);
    if (!grown)
        return nullptr;
    const size_t kept = sizedBlockSize(block) < bytes ? sizedBlockSize(block) : bytes;
    if (kept)
        memcpy(grown, block, kept);
    sizedBlockFree(block);
    return grown;
}

void sizedBlockFree(void* block)
{
    if (!block || isNone(block))
        return;
    if (onHeap(block)) {
        free(rawOf(block));
        return;
    }
#if defined(ZV_SIZED_BLOCKS_FROM_HEAP)
    ASAN_POISON_MEMORY_REGION(rawOf(block), sizedBlockHeader + sizedBlockSize(block));
#endif
    BlockCutter::release(rawOf(block));
}

namespace {

void* settleInto(BlockCutter& cutter, void* block, size_t used)
{
    if (block && whereOf(block) == fromDescriptorBlocks && sizedBlockSize(block) == used && &cutterOf(block) == &cutter)
        return block;
    void* settled = sizedBlockInDescriptorBlocks();
    if (used) {
        settled = cutBlock(cutter, used);
        if (!settled)
            return nullptr;
        memcpy(settled, block, used);
    }
#if !defined(ZV_SIZED_BLOCKS_FROM_HEAP)
    if (block && whereOf(block) == lentForSettling && keptCount < blocksKeptForLending) {
        keptForLending[keptCount++] = LentBlock{block, sizedBlockSize(block)};
        return settled;
    }
#endif
    sizedBlockFree(block);
    return settled;
}

} // namespace

void* sizedBlockSettledInDescriptorBlocks(void* block, size_t used)
{
#if defined(ZV_SIZED_BLOCKS_FROM_HEAP)
    (void)used;
    return block;
#else
    return settleInto(descriptorBlocks(), block, used);
#endif
}

void* sizedBlockSettledInOpenSet(void* block, size_t used)
{
    BlockCutter* open = ObjectSet::openCutter();
#if defined(ZV_SIZED_BLOCKS_FROM_HEAP)
    // With no set open, the heap block as it is.
    if (!open)
        return block;
#endif
    return settleInto(open ? *open : descriptorBlocks(), block, used);
}

bool sizedBlockGoesWithItsSet(const void* block)
{
    if (!block || isNone(block))
        return true;
    return whereOf(block) == fromDescriptorBlocks &&
           BlockCutter::liveSetOf(static_cast<const char*>(block) - sizedBlockHeader) != nullptr;
}

void* sizedBlockOfOpenSet(size_t bytes)
{
    if (BlockCutter* open = ObjectSet::openCutter()) {
        if (oversized(bytes))
            return nullptr;
        return cutBlock(*open, bytes);
    }
    return sizedBlockAllocate(bytes);
}

void* sizedBlockForSettling(size_t bytes)
{
#if defined(ZV_SIZED_BLOCKS_FROM_HEAP)
    return sizedBlockAllocate(bytes);
#else
    if (!keptCount) {
        if (oversized(bytes))
            return nullptr;
        return stamped(malloc(sizedBlockHeader + bytes), lentForSettling, bytes);
    }
    const LentBlock& top = keptForLending[keptCount - 1];
    void* block = top.bytes >= bytes ? top.block : sizedBlockResize(top.block, bytes);
    if (block)
        --keptCount;
    return block;
#endif
}

void* sizedBlockInDescriptorBlocks()
{
#if defined(ZV_SIZED_BLOCKS_FROM_HEAP)
    return nullptr;
#else
    return const_cast<size_t*>(noneInDescriptorBlocks) + 2;
#endif
}
