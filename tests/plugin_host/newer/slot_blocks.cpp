#include "tests/plugin_host/newer/slot_blocks.h"

#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include <unordered_set>

#if defined(__SANITIZE_ADDRESS__)
#define ZV_SLOTS_FROM_HEAP 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZV_SLOTS_FROM_HEAP 1
#endif
#endif

namespace slot_blocks {

namespace {

using detail::HEADER;
const size_t ALIGNMENT = 2 * sizeof(void*); // the heap's own, on both widths
static_assert(HEADER % ALIGNMENT == 0, "cuts stay aligned");

unsigned char* bytesOf(const void* p) { return static_cast<unsigned char*>(const_cast<void*>(p)); }

} // namespace

#if defined(ZV_SLOTS_FROM_HEAP)

namespace {

// Never destroyed: a plug-in may release a kept slot while the process ends.
std::unordered_set<const void*>& liveCuts()
{
    static auto* cuts = new std::unordered_set<const void*>;
    return *cuts;
}

} // namespace

void* cut(size_t size)
{
    unsigned char* made = static_cast<unsigned char*>(malloc(HEADER + size));
    if (!made)
        abort();
    memcpy(made + HEADER - sizeof size, &size, sizeof size);
    liveCuts().insert(made + HEADER);
    return made + HEADER;
}

void release(void* made)
{
    if (!made)
        return;
    liveCuts().erase(made);
    free(bytesOf(made) - HEADER);
}

namespace detail {
uintptr_t cuttingRoom = 0;
size_t cuttingBytes = 0; // cuts are not cut from blocks here
bool ownsElsewhere(const void* p) { return liveCuts().count(p) != 0; }
} // namespace detail

void blockOf(const void* made, void*& start, size_t& bytes)
{
    memcpy(&bytes, bytesOf(made) - sizeof bytes, sizeof bytes);
    start = bytesOf(made);
}

size_t blocks() { return 0; }

size_t cuts() { return liveCuts().size(); }

#else

namespace {

// live counts the block's unreleased cuts, plus one while it is cut from.
struct Block {
    size_t live;
    size_t used; // bytes of the room taken
    size_t room; // bytes after the header
};

const size_t BLOCK_BYTES = 32 * 1024;

Block* cutting = nullptr;
size_t alive = 0;
size_t liveCuts = 0;
// Blocks whose cuts were all released, kept for the next registration
// (which makes as many slots again) instead of going back to the heap.
const size_t SPARE_BLOCKS = 8;
Block* spare[SPARE_BLOCKS];
size_t spares = 0;

// The blocks holding a live cut, newest last (a look-up mostly asks about
// a slot just made). Never freed: a plug-in may release a kept slot while
// the process ends.
Block** liveBlocks = nullptr;
size_t liveCount = 0, liveRoom = 0;

unsigned char* roomOf(Block* b) { return reinterpret_cast<unsigned char*>(b) + sizeof(Block); }

void addLive(Block* b)
{
    if (liveCount == liveRoom) {
        liveRoom = liveRoom * 2 + 16;
        liveBlocks = static_cast<Block**>(realloc(liveBlocks, liveRoom * sizeof(Block*)));
        if (!liveBlocks)
            abort();
    }
    liveBlocks[liveCount++] = b;
}

void removeLive(Block* b)
{
    for (size_t i = liveCount; i-- > 0;)
        if (liveBlocks[i] == b) {
            memmove(liveBlocks + i, liveBlocks + i + 1, (liveCount - i - 1) * sizeof(Block*));
            --liveCount;
            return;
        }
}

// The offset at or after `used` where a cut may start: room for its header
// before it, and the cut aligned in memory.
size_t cutOffset(Block* b, size_t used)
{
    const uintptr_t start = reinterpret_cast<uintptr_t>(roomOf(b)) + used + HEADER;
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
    addLive(b);
    return b;
}

void drop(Block* b)
{
    // Every cut of the block being cut from was released: cut from its
    // start again, into memory the last registration left warm.
    if (--b->live == 1 && b == cutting)
        b->used = 0;
    if (b->live != 0)
        return;
    --alive;
    removeLive(b);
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
    if (size + HEADER + ALIGNMENT > blockRoom / 4) {
        b = newBlock(size + HEADER + ALIGNMENT, 0);
        at = cutOffset(b, 0);
    } else {
        at = cutting ? cutOffset(cutting, cutting->used) : 0;
        if (!cutting || at + size > cutting->room) {
            Block* next = newBlock(blockRoom, 1);
            if (cutting)
                drop(cutting); // it stays while its cuts live
            cutting = next;
            detail::cuttingRoom = reinterpret_cast<uintptr_t>(roomOf(next));
            detail::cuttingBytes = next->room;
            at = cutOffset(next, 0);
        }
        b = cutting;
    }
    unsigned char* place = roomOf(b) + at;
    memcpy(place - sizeof b, &b, sizeof b);
    b->used = at + size;
    ++b->live;
    ++liveCuts;
    return place;
}

void release(void* made)
{
    if (!made)
        return;
    Block* b;
    memcpy(&b, static_cast<unsigned char*>(made) - sizeof b, sizeof b);
    --liveCuts;
    drop(b);
}

namespace detail {
uintptr_t cuttingRoom = 0;
size_t cuttingBytes = 0;

bool ownsElsewhere(const void* p)
{
    const uintptr_t at = reinterpret_cast<uintptr_t>(p);
    for (size_t i = liveCount; i-- > 0;) {
        Block* b = liveBlocks[i];
        if (at - reinterpret_cast<uintptr_t>(roomOf(b)) < b->room)
            return true;
    }
    return false;
}
} // namespace detail

void blockOf(const void* made, void*& start, size_t& bytes)
{
    Block* b;
    memcpy(&b, bytesOf(made) - sizeof b, sizeof b);
    start = roomOf(b);
    bytes = b->room;
}

size_t blocks() { return alive; }

size_t cuts() { return liveCuts; }

#endif

} // namespace slot_blocks
