#pragma once
// Small allocations that many owners keep for as long as they live (a
// descriptor set's slot texts, slots and field packers: tens of thousands
// each), cut from shared 16 KiB blocks instead of one heap block each.
// Every cut counts against its block, and so does the cutter while it cuts
// from it; a block goes back to the heap when its last cut is released and
// the cutter has moved on. So a cut may outlive any set it was made for, and
// the heap sees one allocation per block.
//
// Invariants: a cut is released once, with BlockCutter::release, never with
// free; cuts of one cutter are made and released on one thread at a time
// (the one that builds and drops descriptor objects). A release needs no
// cutter: blocks lie at multiples of their size, so a cut's address names
// its block and cuts made by another module's cutter are released alike.
//
// A set's cutter (made with forSet) marks its blocks as the set's: they stay
// while the set lives, whatever is released, and dropSet() releases every
// cut in them at once, without reading a cut, except the cuts kept
// (keep): those were handed out to holders outside the set and stay, each
// with its block, until released one by one. So the set's end touches only
// its blocks' headers, not the tens of thousands of objects in them; what
// is not kept must need no destructor (no heap memory, no count on
// anything outside the set). Under the address sanitizer the dropped bytes
// are poisoned, so a cut used after its set's end is still caught.
#include <stddef.h>
#include <stdint.h>
#include <string.h>

#if defined(__SANITIZE_ADDRESS__)
#define ZV_POISON_BLOCKS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZV_POISON_BLOCKS 1
#endif
#endif

class BlockCutter {
public:
    // alignment: a power of two, at most 16; every cut starts at a multiple
    // of it. Constant-initialised, and never destroyed, so cuts may be
    // released at any time of the process's end.
    constexpr explicit BlockCutter(size_t alignment, bool forSet = false)
        : cutting(nullptr), run(nullptr), setList(nullptr), alignment(alignment), alive(0), ofSet(forSet)
    {
    }

    // size bytes at the cutter's alignment; null when the heap has no room.
    // A cut longer than a quarter of a block gets a block of its own.
    void* cut(size_t size) { return cut(size, alignment); }
    // The same at a smaller alignment (a power of two, at most the
    // cutter's), so that cuts of different needs share the blocks. Inline,
    // with no call for a short cut that fits the block being cut from: a
    // set's objects are tens of thousands of such cuts a load.
    void* cut(size_t size, size_t atAlignment);
    // A cut of length + 1 bytes, at no alignment, holding the first length
    // bytes of text and a terminating zero; null when the heap has no room.
    // Inline, with no call for a short text that fits the block being cut
    // from: a set's texts are tens of thousands of such cuts a load.
    char* cutCopy(const char* text, size_t length);
    // Releases a cut of any cutter; null is ignored.
    static void release(void* cut);
    // The same, answering the live set whose cut it was (liveSetOf, null
    // for none) and whether it was kept, from one read of its block's
    // header: every delete of an object while a set lives asks both.
    static BlockCutter* releaseOfSet(void* cut, bool& wasKept);
    // Makes the cut of size bytes newSize bytes long where it lies, when it
    // is the last cut of the block being cut from and the block has room;
    // otherwise false, and nothing changed. A list that grows with nothing
    // cut after it then needs no copy and leaves no older cut behind.
    bool resizeInPlace(void* cut, size_t size, size_t newSize);
    // Gives up the block being cut from and the run of blocks it was
    // taken from: they go with their last cut. A cutter that does not live
    // for the whole process (a test's) calls it before it goes; the next cut
    // starts a new block.
    void leave();
    // Blocks holding a live cut, the block being cut from included.
    size_t blocks() const { return alive; }

    // A set's cutter only: releases every cut of the set's blocks that is
    // not kept and gives up the block and run being cut from. A block with
    // no kept cut goes at once; the others stay for their kept cuts and go
    // with the last one (keptBlocks counts them). The cutter may then cut a
    // new set. Answers how many stayed.
    size_t dropSet();
    // A set's cutter only: ends the set with every cut still counted, as
    // if its blocks had never been the set's: a block whose cuts were all
    // released goes, the others stay for their cuts (keptBlocks counts
    // them). Answers how many stayed: cuts the set's owners did not
    // release outlive it.
    size_t releaseSet();
    // Marks a cut of size bytes, made by a set's cutter and still live, as
    // handed out to a holder outside the set: dropSet leaves it, and its
    // block, until it is released. False, and nothing marked, for a cut of a
    // block that is no set's (it is counted on its own anyway), a cut at an
    // address that is not a multiple of 4, or one kept already.
    static bool keep(void* cut, size_t size);
    static bool isKept(const void* cut);
    // The set's cutter that made a cut, while the set was not dropped; null
    // for a cut of any other block.
    static BlockCutter* liveSetOf(const void* cut);
    // Releases a cut that was never kept, when it lies in a block that is
    // or was a set's (a cut outliving a set ended by releaseSet included),
    // answering in liveSet the live set whose cut it was (null for none);
    // false, and nothing done, for a cut of any other block. One read of
    // the block's header.
    static bool releaseIfOfSet(void* cut, BlockCutter*& liveSet);
    // Cuts kept in the blocks of this cutter's live set.
    size_t keptCuts() const;
    // Blocks of ended sets (dropped or released) that stay for their cuts
    // (they are no longer counted by their cutter, which may go before
    // them).
    static size_t keptBlocks();
    // A set's cutter only: whether an address lies in one of the set's
    // blocks. Reads only the set's own blocks, so any address may be asked.
    bool cutInSet(const void* cut) const;
    // Free places for blocks that no cutter is taking from yet (in runs
    // partly in use or spare): taken before the heap is asked for more.
    static size_t freePlaces();
    // Heap blocks ever taken for blocks (runs and long cuts' own blocks).
    static size_t heapBlocksTaken();

    struct Block; // the header before each block's room
    struct Run;   // the blocks taken from one heap block
#if defined(ZV_POISON_BLOCKS)
    struct KeptRange; // where a kept cut lies
#endif

protected:
    // cut's short path alone: null, nothing done, for a cut that is not
    // short or does not fit the block being cut from (cut then takes
    // cutSlowly). For a caller with a short path of its own (a set's
    // object), so that the inline code stops at one test.
    void* cutShort(size_t size, size_t atAlignment);

private:
    // dropSet (unread: only the kept cuts stay counted) and releaseSet
    // (every cut still counted) alike; answers how many blocks stayed.
    size_t endSet(bool unread);
    void* cutSlowly(size_t size, size_t atAlignment);
    char* cutCopySlowly(const char* text, size_t length);
    static void copyBytes(unsigned char* to, const char* from, size_t length);
    // The offset in a room, at or after used, where a cut may start,
    // aligned in memory.
    static size_t cutOffset(unsigned char* room, size_t used, size_t atAlignment);
    template <class Word> static void copyTwoWords(unsigned char* to, const char* from, size_t length);
    // Cuts and texts shorter than this take the inline paths when they
    // fit; well below a quarter of a block, past which a cut has its own.
    static const size_t shortCut = 1024;
    Block* takeBlock();
    void leaveBlock();
    void leaveRun();
    // Fills the set's part of a new block's header; keptBits null for a
    // block that is no set's.
    void startBlock(Block* b, uint32_t* keptBits);
    // Clears the cut's kept mark; false when it had none.
    static bool unkeep(Block* b, void* cut);

    Block* cutting; // the block new cuts come from, or null
    Run* run;       // the run new blocks come from, or null
    Block* setList; // a set's cutter: every block of the set
    size_t alignment;
    size_t alive;
    bool ofSet;
};

// live counts the block's unreleased cuts, plus one while a cutter cuts
// from it, plus one while it is a live set's; alive is the count of the
// cutter that made the block. Here, not in counted_blocks.cpp, for
// cutCopy's inline path.
// What every release reads (live, ofLiveSet, set, kept) lies in the header's
// first 64 bytes, so a release while a set lives reads one line of it.
struct BlockCutter::Block {
    size_t live;
    uint32_t ownBits;
    bool ofLiveSet; // dropSet has not dropped it yet
    // The kept bits are cleared when the block's first cut is kept, not
    // when it is taken: most set blocks never keep one, and clearing them
    // wrote 512 bytes of lines nothing else touches.
    bool keptBitsClear;
    size_t used; // bytes of the room taken, from its start
    size_t room; // bytes after the header
    size_t* alive;
    // A set's block, or one that was: a bit per 4 bytes from the block's
    // start, set where a kept cut starts (ownBits for a long cut's block).
    // Null for any other block.
    uint32_t* keptBits;
    BlockCutter* set; // the set's cutter while ofLiveSet
    size_t kept;      // kept cuts not yet released
    Run* run;         // null for a long cut's block of its own
    Block* nextInSet;
#if defined(ZV_POISON_BLOCKS)
    KeptRange* ranges; // heap; one per kept cut
    size_t rangeCount;
#endif
};

// Most texts of a set are names of a few to sixteen bytes: two moves of a
// word that may overlap copy them without a call (memcpy's own dispatch
// costs more than the copy). Reads and writes stay inside the length bytes.
template <class Word> inline void BlockCutter::copyTwoWords(unsigned char* to, const char* from, size_t length)
{
    Word head, tail;
    memcpy(&head, from, sizeof head);
    memcpy(&tail, from + length - sizeof tail, sizeof tail);
    memcpy(to, &head, sizeof head);
    memcpy(to + length - sizeof tail, &tail, sizeof tail);
}

inline void BlockCutter::copyBytes(unsigned char* to, const char* from, size_t length)
{
    if (length > 16) {
        memcpy(to, from, length);
    } else if (length >= 8) {
        copyTwoWords<uint64_t>(to, from, length);
    } else if (length >= 4) {
        copyTwoWords<uint32_t>(to, from, length);
    } else if (length != 0) {
        to[0] = static_cast<unsigned char>(from[0]);
        to[length / 2] = static_cast<unsigned char>(from[length / 2]);
        to[length - 1] = static_cast<unsigned char>(from[length - 1]);
    }
}

inline size_t BlockCutter::cutOffset(unsigned char* room, size_t used, size_t atAlignment)
{
    const uintptr_t start = reinterpret_cast<uintptr_t>(room) + used;
    const uintptr_t aligned = (start + atAlignment - 1) & ~static_cast<uintptr_t>(atAlignment - 1);
    return static_cast<size_t>(aligned - reinterpret_cast<uintptr_t>(room));
}

inline void* BlockCutter::cutShort(size_t size, size_t atAlignment)
{
    Block* b = cutting;
    // A block holding only the cutter's count is cut from its start again,
    // and a cut of no bytes could start at the block's end, in the next
    // block: cutSlowly's.
    if (b && b->live != 1 && size - 1 < shortCut) {
        unsigned char* room = reinterpret_cast<unsigned char*>(b) + sizeof(Block);
        const size_t at = cutOffset(room, b->used, atAlignment);
        if (at + size <= b->room) {
            b->used = at + size;
            ++b->live;
            return room + at;
        }
    }
    return nullptr;
}

inline void* BlockCutter::cut(size_t size, size_t atAlignment)
{
    if (void* place = cutShort(size, atAlignment))
        return place;
    return cutSlowly(size, atAlignment);
}

inline char* BlockCutter::cutCopy(const char* text, size_t length)
{
    Block* b = cutting;
    // A block holding only the cutter's count is cut from its start again:
    // cutSlowly's.
    if (!b || b->live == 1 || length >= shortCut || b->used + length + 1 > b->room)
        return cutCopySlowly(text, length);
    unsigned char* place = reinterpret_cast<unsigned char*>(b) + sizeof(Block) + b->used;
    b->used += length + 1;
    ++b->live;
    copyBytes(place, text, length);
    place[length] = '\0';
    return reinterpret_cast<char*>(place);
}
