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
    // cutter's), so that cuts of different needs share the blocks.
    void* cut(size_t size, size_t atAlignment);
    // A cut of length + 1 bytes, at no alignment, holding the first length
    // bytes of text and a terminating zero; null when the heap has no room.
    // The short path is cut's, with no call before the copy: a set's texts
    // are tens of thousands of such cuts a load.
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

private:
    // dropSet (unread: only the kept cuts stay counted) and releaseSet
    // (every cut still counted) alike; answers how many blocks stayed.
    size_t endSet(bool unread);
    void* cutSlowly(size_t size, size_t atAlignment);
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
