#include "tests/plugin_host/newer/slot_blocks.h"

#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#if defined(__SANITIZE_ADDRESS__)
#define ZV_SLOTS_FROM_HEAP 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZV_SLOTS_FROM_HEAP 1
#endif
#endif

namespace slot_blocks {

#if defined(ZV_SLOTS_FROM_HEAP)

void* cut(size_t size)
{
    void* made = malloc(size ? size : 1);
    if (!made)
        abort();
    return made;
}

void release(void* made) { free(made); }

size_t blocks() { return 0; }

#else

namespace {

// live counts the block's unreleased cuts, plus one while it is cut from.
struct Block {
    size_t live;
    size_t used; // bytes of the room taken
    size_t room; // bytes after the header
};

const size_t BLOCK_BYTES = 32 * 1024;
const size_t ALIGNMENT = 2 * sizeof(void*); // the heap's own, on both widths

Block* cutting = nullptr;
size_t alive = 0;
// Blocks whose cuts were all released, kept for the next registration
// (which makes as many slots again) instead of going back to the heap.
const size_t SPARE_BLOCKS = 8;
Block* spare[SPARE_BLOCKS];
size_t spares = 0;

unsigned char* roomOf(Block* b) { return reinterpret_cast<unsigned char*>(b) + sizeof(Block); }

// The offset at or after `used` where a cut may start: room for the block's
// address before it, and the cut aligned in memory.
size_t cutOffset(Block* b, size_t used)
{
    const uintptr_t start = reinterpret_cast<uintptr_t>(roomOf(b)) + used + sizeof(Block*);
    const uintptr_t aligned = (start + ALIGNMENT - 1) & ~static_cast<uintptr_t>(ALIGNMENT - 1);
    return static_cast<size_t>(aligned - reinterpret_cast<uintptr_t>(roomOf(b)));
}

Block* newBlock(size_t room, size_t live)
{
    Block* b = room == BLOCK_BYTES - sizeof(Block) && spares ? spare[--spares]
                                                             : static_cast<Block*>(malloc(sizeof(Block) + room));
    if (!b)
        abort();
    b->live = live;
    b->used = 0;
    b->room = room;
    ++alive;
    return b;
}

void drop(Block* b)
{
    if (--b->live != 0)
        return;
    --alive;
    if (b->room == BLOCK_BYTES - sizeof(Block) && spares < SPARE_BLOCKS)
        spare[spares++] = b;
    else
        free(b);
}

} // namespace

void* cut(size_t size)
{
    const size_t blockRoom = BLOCK_BYTES - sizeof(Block);
    Block* b;
    size_t at;
    if (size + sizeof(Block*) + ALIGNMENT > blockRoom / 4) {
        b = newBlock(size + sizeof(Block*) + ALIGNMENT, 0);
        at = cutOffset(b, 0);
    } else {
        // Every cut of the block was released: cut from its start again,
        // into memory the last registration left warm.
        if (cutting && cutting->live == 1)
            cutting->used = 0;
        at = cutting ? cutOffset(cutting, cutting->used) : 0;
        if (!cutting || at + size > cutting->room) {
            Block* next = newBlock(blockRoom, 1);
            if (cutting)
                drop(cutting); // it stays while its cuts live
            cutting = next;
            at = cutOffset(next, 0);
        }
        b = cutting;
    }
    unsigned char* place = roomOf(b) + at;
    memcpy(place - sizeof b, &b, sizeof b);
    b->used = at + size;
    ++b->live;
    return place;
}

void release(void* made)
{
    if (!made)
        return;
    Block* b;
    memcpy(&b, static_cast<unsigned char*>(made) - sizeof b, sizeof b);
    drop(b);
}

size_t blocks() { return alive; }

#endif

} // namespace slot_blocks
