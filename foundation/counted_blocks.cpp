#include "foundation/counted_blocks.h"

#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include "foundation/base.h"

// live counts the block's unreleased cuts, plus one while a cutter cuts
// from it; alive is the count of the cutter that made the block.
struct BlockCutter::Block {
    size_t live;
    size_t used; // bytes of the room taken, from its start
    size_t room; // bytes after the header
    size_t* alive;
};

namespace {

const size_t blockBytes = 16 * 1024;
const size_t maxAlignment = 16;
// A cut longer than this less its pointer and alignment has a block of its own.
const size_t blockRoomQuarter = (blockBytes - sizeof(BlockCutter::Block)) / 4;

unsigned char* roomOf(void* b) { return static_cast<unsigned char*>(b) + sizeof(BlockCutter::Block); }

// The offset in the room, at or after used, where a cut may start: room
// for the block pointer before it, and the cut aligned in memory (the heap
// aligns blocks to 8 bytes only on some targets).
size_t cutOffset(unsigned char* room, size_t used, size_t alignment)
{
    const uintptr_t start = reinterpret_cast<uintptr_t>(room) + used + sizeof(void*);
    const uintptr_t aligned = (start + alignment - 1) & ~static_cast<uintptr_t>(alignment - 1);
    return static_cast<size_t>(aligned - reinterpret_cast<uintptr_t>(room));
}

} // namespace

// The common case, a short cut that fits the block being cut from, takes
// no call and no register spill: everything else is cutSlowly's.
void* BlockCutter::cut(size_t size, size_t atAlignment)
{
    Block* b = cutting;
    if (b && b->live != 1 && size <= blockRoomQuarter - sizeof(void*) - alignment) {
        const size_t at = cutOffset(roomOf(b), b->used, atAlignment);
        if (at + size <= b->room) {
            unsigned char* place = roomOf(b) + at;
            memcpy(place - sizeof b, &b, sizeof b);
            b->used = at + size;
            ++b->live;
            return place;
        }
    }
    return cutSlowly(size, atAlignment);
}

ZV_NOINLINE void* BlockCutter::cutSlowly(size_t size, size_t atAlignment)
{
    if (size > static_cast<size_t>(-1) / 4)
        return nullptr;
    const size_t blockRoom = blockBytes - sizeof(Block);
    Block* b;
    size_t at;
    if (size + sizeof(void*) + alignment > blockRoom / 4) {
        const size_t room = size + sizeof(void*) + maxAlignment;
        b = static_cast<Block*>(malloc(sizeof(Block) + room));
        if (!b)
            return nullptr;
        b->live = 0;
        b->room = room;
        b->alive = &alive;
        ++alive;
        at = cutOffset(roomOf(b), 0, atAlignment);
    } else {
        // Nothing but the cutter's own count: cut from the start again.
        if (cutting && cutting->live == 1)
            cutting->used = 0;
        at = cutting ? cutOffset(roomOf(cutting), cutting->used, atAlignment) : 0;
        if (!cutting || at + size > cutting->room) {
            Block* next = static_cast<Block*>(malloc(blockBytes));
            if (!next)
                return nullptr;
            next->live = 1;
            next->used = 0;
            next->room = blockRoom;
            next->alive = &alive;
            ++alive;
            // The block given up stays while its cuts live.
            leave();
            cutting = next;
            at = cutOffset(roomOf(next), 0, atAlignment);
        }
        b = cutting;
    }
    unsigned char* place = roomOf(b) + at;
    memcpy(place - sizeof b, &b, sizeof b);
    b->used = at + size;
    ++b->live;
    return place;
}

void BlockCutter::leave()
{
    Block* old = cutting;
    cutting = nullptr;
    if (old && --old->live == 0) {
        --alive;
        free(old);
    }
}

bool BlockCutter::resizeInPlace(void* cut, size_t size, size_t newSize)
{
    Block* b = cutting;
    if (!cut || !b)
        return false;
    Block* of;
    memcpy(&of, static_cast<unsigned char*>(cut) - sizeof of, sizeof of);
    if (of != b)
        return false;
    const size_t at = static_cast<size_t>(static_cast<unsigned char*>(cut) - roomOf(b));
    if (at + size != b->used || newSize > b->room - at)
        return false;
    b->used = at + newSize;
    return true;
}

void BlockCutter::release(void* cut)
{
    if (!cut)
        return;
    Block* b;
    memcpy(&b, static_cast<unsigned char*>(cut) - sizeof b, sizeof b);
    if (--b->live != 0)
        return;
    --*b->alive;
    free(b);
}
