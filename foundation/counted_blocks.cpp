#include "foundation/counted_blocks.h"

#include <stdint.h>
#include <stdlib.h>
#include <string.h>
#if defined(_WIN32)
#include <malloc.h>
#endif

#include "foundation/base.h"

#if defined(ZV_POISON_BLOCKS)
#include <sanitizer/asan_interface.h>
#endif

#if defined(ZV_POISON_BLOCKS)
// Where a kept cut lies, so that a dropped set's bytes around it are
// poisoned and its own are not.
struct BlockCutter::KeptRange {
    void* at;
    size_t size;
};
#endif

// Blocks are taken from runs of runBlocks, one aligned heap block each, so
// that the alignment costs the heap one gap per run, not one per block. A
// cutter takes the free places of its current run first, then of any run
// partly in use (a set released while the next one is built frees its
// blocks everywhere), then a spare run, and only then a new one.
struct BlockCutter::Run {
    unsigned char* base;
    unsigned free; // a bit per place not in use
    bool current;  // a cutter takes its blocks from it
    bool listed;   // in the list of runs partly in use
    Run* previous; // in that list
    Run* next;
};

namespace {

// Blocks start at a multiple of their size, so a cut finds its block by
// clearing the low bits of its address: no pointer before each cut (tens of
// thousands of them per descriptor set, 8 bytes and often 8 of padding
// each). A cut always starts within the first blockBytes of its block, a
// long cut's own block included.
const size_t blockBytes = 16 * 1024;
const unsigned runBlocks = 16;
const unsigned allFree = (1u << runBlocks) - 1;
const size_t maxAlignment = 16;
// A cut longer than this less its alignment has a block of its own.
const size_t blockRoomQuarter = (blockBytes - sizeof(BlockCutter::Block)) / 4;
// A set's block ends with its kept bits, one per 4 bytes of the block (the
// least alignment of a cut that may be kept): 512 bytes, 3% of its room.
const size_t keptGrain = 4;
const size_t keptBitsBytes = blockBytes / keptGrain / 8;

unsigned char* roomOf(void* b) { return static_cast<unsigned char*>(b) + sizeof(BlockCutter::Block); }

BlockCutter::Block* blockOf(void* cut)
{
    return reinterpret_cast<BlockCutter::Block*>(reinterpret_cast<uintptr_t>(cut) &
                                                 ~static_cast<uintptr_t>(blockBytes - 1));
}

// bytes at an address that is a multiple of blockBytes.
void* allocateBlock(size_t bytes)
{
#if defined(_WIN32)
    return _aligned_malloc(bytes, blockBytes);
#else
    void* b = nullptr;
    return posix_memalign(&b, blockBytes, bytes) == 0 ? b : nullptr;
#endif
}

void freeBlock(void* b)
{
#if defined(_WIN32)
    _aligned_free(b);
#else
    free(b);
#endif
}

// Runs partly in use and no cutter's, whose free places come next.
BlockCutter::Run* partlyFree = nullptr;

// Runs done are kept for the next set's blocks and never given back: their
// pages are already in use, while a run given back to the heap is soon
// taken by other allocations, and the next set's runs then come as fresh
// pages, a fault each, at every reload. So the runs a process holds are
// the most it ever had in use at once (two sets while one replaces the
// other).
BlockCutter::Run* spareRuns = nullptr; // linked through next
size_t heapRequests = 0;
// Blocks of dropped sets that hold kept cuts.
size_t keptBlocksCount = 0;

void unlist(BlockCutter::Run* r)
{
    if (r->previous)
        r->previous->next = r->next;
    else
        partlyFree = r->next;
    if (r->next)
        r->next->previous = r->previous;
    r->listed = false;
}

// Puts a run where its state says after a place was freed or its cutter
// left it: listed while partly in use, spare when done.
void settle(BlockCutter::Run* r)
{
    if (r->current)
        return;
    const bool done = r->free == allFree;
    if (!done && r->free != 0 && !r->listed) {
        r->previous = nullptr;
        r->next = partlyFree;
        if (partlyFree)
            partlyFree->previous = r;
        partlyFree = r;
        r->listed = true;
    }
    if (!done)
        return;
    if (r->listed)
        unlist(r);
    r->next = spareRuns;
    spareRuns = r;
}

// A run with a free place for a cutter: partly in use, spare or new.
BlockCutter::Run* takeRun()
{
    BlockCutter::Run* r = partlyFree;
    if (r) {
        unlist(r);
    } else if (spareRuns) {
        r = spareRuns;
        spareRuns = r->next;
    } else {
        r = static_cast<BlockCutter::Run*>(malloc(sizeof(BlockCutter::Run)));
        unsigned char* base = r ? static_cast<unsigned char*>(allocateBlock(runBlocks * blockBytes)) : nullptr;
        if (!base) {
            free(r);
            return nullptr;
        }
        ++heapRequests;
        r->base = base;
        r->free = allFree;
        r->listed = false;
    }
    r->current = true;
    return r;
}

#if defined(ZV_POISON_BLOCKS)
void forgetRanges(BlockCutter::Block* b)
{
    free(b->ranges);
    b->ranges = nullptr;
    b->rangeCount = 0;
}
#endif

// Gives a block back: to its run, or to the heap when it has none.
void freeCountedBlock(BlockCutter::Block* b)
{
    BlockCutter::Run* r = b->run;
#if defined(ZV_POISON_BLOCKS)
    if (b->keptBits)
        forgetRanges(b);
#endif
    if (!r) {
        freeBlock(b);
        return;
    }
#if defined(ZV_POISON_BLOCKS)
    // A place no cutter has taken: any use of its bytes is a use after
    // release.
    ASAN_POISON_MEMORY_REGION(b, blockBytes);
#endif
    r->free |= 1u << (reinterpret_cast<unsigned char*>(b) - r->base) / blockBytes;
    settle(r);
}

} // namespace

char* BlockCutter::cutCopySlowly(const char* text, size_t length)
{
    unsigned char* place = static_cast<unsigned char*>(cutSlowly(length + 1, 1));
    if (!place)
        return nullptr;
    copyBytes(place, text, length);
    place[length] = '\0';
    return reinterpret_cast<char*>(place);
}

ZV_NOINLINE void* BlockCutter::cutSlowly(size_t size, size_t atAlignment)
{
    // The inline paths take only cuts that would share a block.
    static_assert(shortCut < blockRoomQuarter - maxAlignment, "a short cut is no long cut");
    if (size > static_cast<size_t>(-1) / 4)
        return nullptr;
    if (size == 0)
        size = 1;
    const size_t blockRoom = blockBytes - sizeof(Block);
    Block* b;
    size_t at;
    if (size + alignment > blockRoom / 4) {
        const size_t room = size + maxAlignment;
        b = static_cast<Block*>(allocateBlock(sizeof(Block) + room));
        if (!b)
            return nullptr;
        ++heapRequests;
        b->live = ofSet ? 1 : 0;
        b->room = room;
        b->alive = &alive;
        b->run = nullptr;
        b->ownBits = 0;
        b->keptBitsClear = true;
        startBlock(b, ofSet ? &b->ownBits : nullptr);
        ++alive;
        at = cutOffset(roomOf(b), 0, atAlignment);
    } else {
        // Nothing but the cutter's own count: cut from the start again.
        if (cutting && cutting->live == 1)
            cutting->used = 0;
        at = cutting ? cutOffset(roomOf(cutting), cutting->used, atAlignment) : 0;
        if (!cutting || at + size > cutting->room) {
            Block* next = takeBlock();
            if (!next)
                return nullptr;
            // The block given up stays while its cuts live.
            leaveBlock();
            cutting = next;
            at = cutOffset(roomOf(next), 0, atAlignment);
        }
        b = cutting;
    }
    unsigned char* place = roomOf(b) + at;
    b->used = at + size;
    ++b->live;
    return place;
}

BlockCutter::Block* BlockCutter::takeBlock()
{
    if (!run || run->free == 0) {
        Run* r = takeRun();
        if (!r)
            return nullptr;
        leaveRun();
        run = r;
    }
    const unsigned place = static_cast<unsigned>(__builtin_ctz(run->free));
    run->free &= ~(1u << place);
    Block* b = reinterpret_cast<Block*>(run->base + place * blockBytes);
#if defined(ZV_POISON_BLOCKS)
    ASAN_UNPOISON_MEMORY_REGION(b, blockBytes);
#endif
    // A set's block holds the cutter's count and the set's.
    b->live = ofSet ? 2 : 1;
    b->used = 0;
    b->room = blockBytes - sizeof(Block) - (ofSet ? keptBitsBytes : 0);
    b->alive = &alive;
    b->run = run;
    uint32_t* bits = nullptr;
    if (ofSet)
        bits = reinterpret_cast<uint32_t*>(reinterpret_cast<unsigned char*>(b) + blockBytes - keptBitsBytes);
    b->keptBitsClear = false;
    startBlock(b, bits);
    ++alive;
    return b;
}

void BlockCutter::startBlock(Block* b, uint32_t* keptBits)
{
    b->keptBits = keptBits;
    b->kept = 0;
    b->ofLiveSet = keptBits != nullptr;
    b->nextInSet = nullptr;
    b->set = this;
#if defined(ZV_POISON_BLOCKS)
    b->ranges = nullptr;
    b->rangeCount = 0;
#endif
    if (keptBits) {
        b->nextInSet = setList;
        setList = b;
    }
}

void BlockCutter::leaveBlock()
{
    Block* old = cutting;
    cutting = nullptr;
    if (old && --old->live == 0) {
        --alive;
        freeCountedBlock(old);
    }
}

void BlockCutter::leaveRun()
{
    Run* old = run;
    run = nullptr;
    if (old) {
        old->current = false;
        settle(old);
    }
}

void BlockCutter::leave()
{
    leaveBlock();
    leaveRun();
}

bool BlockCutter::resizeInPlace(void* cut, size_t size, size_t newSize)
{
    Block* b = cutting;
    if (!cut || !b)
        return false;
    if (blockOf(cut) != b)
        return false;
    const size_t at = static_cast<size_t>(static_cast<unsigned char*>(cut) - roomOf(b));
    if (at + size != b->used || newSize > b->room - at)
        return false;
    b->used = at + newSize;
    return true;
}

void BlockCutter::release(void* cut)
{
    bool wasKept;
    releaseOfSet(cut, wasKept);
}

BlockCutter* BlockCutter::releaseOfSet(void* cut, bool& wasKept)
{
    wasKept = false;
    if (!cut)
        return nullptr;
    Block* b = blockOf(cut);
    BlockCutter* set = b->ofLiveSet ? b->set : nullptr;
    // No kept cut in the block: no mark to clear (a set's marks lie at the
    // block's end, a line of their own).
    if (b->kept != 0)
        wasKept = unkeep(b, cut);
    if (--b->live == 0) {
        --*b->alive;
        freeCountedBlock(b);
    }
    return set;
}

size_t BlockCutter::freePlaces()
{
    size_t places = 0;
    for (Run* r = partlyFree; r; r = r->next)
        places += static_cast<size_t>(__builtin_popcount(r->free));
    for (Run* r = spareRuns; r; r = r->next)
        places += runBlocks;
    return places;
}

size_t BlockCutter::heapBlocksTaken() { return heapRequests; }

size_t BlockCutter::keptBlocks() { return keptBlocksCount; }

namespace {

// The word and bit of a cut's kept mark.
uint32_t* keptWord(BlockCutter::Block* b, const void* cut, uint32_t& bit)
{
    const size_t grain =
        static_cast<size_t>(static_cast<const unsigned char*>(cut) - reinterpret_cast<unsigned char*>(b)) / keptGrain;
    bit = 1u << (grain % 32);
    return b->keptBits + grain / 32;
}

} // namespace

bool BlockCutter::unkeep(Block* b, void* cut)
{
    uint32_t bit;
    uint32_t* word = keptWord(b, cut, bit);
    if (!(*word & bit))
        return false;
    *word &= ~bit;
    --b->kept;
#if defined(ZV_POISON_BLOCKS)
    for (size_t i = 0; i < b->rangeCount; ++i)
        if (b->ranges[i].at == cut) {
            b->ranges[i] = b->ranges[--b->rangeCount];
            break;
        }
#endif
    return true;
}

bool BlockCutter::keep(void* cut, size_t size)
{
    if (!cut || reinterpret_cast<uintptr_t>(cut) % keptGrain != 0)
        return false;
    Block* b = blockOf(cut);
    if (!b->ofLiveSet)
        return false;
    if (!b->keptBitsClear) {
        memset(b->keptBits, 0, keptBitsBytes);
        b->keptBitsClear = true;
    }
    uint32_t bit;
    uint32_t* word = keptWord(b, cut, bit);
    if (*word & bit)
        return false;
#if defined(ZV_POISON_BLOCKS)
    KeptRange* grown = static_cast<KeptRange*>(realloc(b->ranges, (b->rangeCount + 1) * sizeof(KeptRange)));
    if (!grown)
        return false;
    b->ranges = grown;
    b->ranges[b->rangeCount++] = KeptRange{cut, size};
#else
    (void)size;
#endif
    *word |= bit;
    ++b->kept;
    return true;
}

bool BlockCutter::isKept(const void* cut)
{
    if (!cut || reinterpret_cast<uintptr_t>(cut) % keptGrain != 0)
        return false;
    Block* b = blockOf(const_cast<void*>(cut));
    if (!b->keptBits || !b->keptBitsClear)
        return false;
    uint32_t bit;
    return (*keptWord(b, cut, bit) & bit) != 0;
}

size_t BlockCutter::releaseSet() { return endSet(false); }

BlockCutter* BlockCutter::liveSetOf(const void* cut)
{
    if (!cut)
        return nullptr;
    Block* b = blockOf(const_cast<void*>(cut));
    return b->ofLiveSet ? b->set : nullptr;
}

bool BlockCutter::releaseIfOfSet(void* cut, BlockCutter*& liveSet)
{
    liveSet = nullptr;
    if (!cut)
        return false;
    Block* b = blockOf(cut);
    // A set's block keeps its kept bits (ownBits for a long cut's block)
    // after the set's end; no other block has them.
    if (!b->keptBits)
        return false;
    if (b->ofLiveSet)
        liveSet = b->set;
    if (--b->live == 0) {
        --*b->alive;
        freeCountedBlock(b);
    }
    return true;
}

size_t BlockCutter::keptCuts() const
{
    size_t n = 0;
    for (Block* b = setList; b; b = b->nextInSet)
        n += b->kept;
    return n;
}

size_t BlockCutter::dropSet() { return endSet(true); }

bool BlockCutter::cutInSet(const void* cut) const
{
    const Block* at = blockOf(const_cast<void*>(cut));
    for (const Block* b = setList; b; b = b->nextInSet)
        if (b == at)
            return true;
    return false;
}

size_t BlockCutter::endSet(bool unread)
{
    leave();
    size_t stayed = 0;
    Block* b = setList;
    setList = nullptr;
    while (b) {
        Block* next = b->nextInSet;
        b->nextInSet = nullptr;
        b->ofLiveSet = false;
        if (unread) {
            // What stays counted is the kept cuts: everything else goes with
            // the set, unread.
            b->live = b->kept;
#if defined(ZV_POISON_BLOCKS)
            if (b->live != 0) {
                ASAN_POISON_MEMORY_REGION(roomOf(b), b->used);
                for (size_t i = 0; i < b->rangeCount; ++i)
                    ASAN_UNPOISON_MEMORY_REGION(b->ranges[i].at, b->ranges[i].size);
            }
#endif
        } else {
            --b->live; // the set's own count
        }
        --*b->alive;
        if (b->live == 0) {
            freeCountedBlock(b);
        } else {
            // Counted apart from the cutter, which may go before them.
            b->alive = &keptBlocksCount;
            ++keptBlocksCount;
            ++stayed;
        }
        b = next;
    }
    return stayed;
}
