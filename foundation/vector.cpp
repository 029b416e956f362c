/*
 * Handles the storage of vectors as raw bytes: it gets, grows, hands over and frees the block, and
 * opens or closes gaps in it, while the templates in the header construct and destroy the
 * elements. Inserts and reserves end in a resize that may move the block, so each path saves
 * offsets from first beforehand and rebuilds its pointers afterwards. Capacity is not stored here
 * but asked of the block through sizedBlockSize. A request that cannot be met ends in fatalStop,
 * so callers get no failure result to check.
 */
#include "foundation/vector.h"

#include "foundation/base.h"
#include "foundation/sized_block.h"

// Frees bytes only: ~vector<T> has already destroyed the elements by the time this base destructor
// runs.
vector_base::~vector_base() { sizedBlockFree(first); }

// The out-of-memory stops below name the function in a fixed text, kept
// verbatim.

// Requests are aligned up to 8 bytes; one that would wrap past 32 bits cannot
// be met and counts as out of memory.
const uint32_t largestRequest = 0xFFFFFFF8u;

void vector_base::reserve_raw(uint32_t bytes, uint32_t)
{
    // A block that is already large enough stays where it is, so pointers into it remain valid.
    if (sizedBlockSize(first) >= bytes)
        return;
    if (bytes > largestRequest)
        fatalStop("vector_base::reserve_raw out of memory");
    // Must be read before first changes, as last is rebuilt from it. The rounding below turns a
    // request for 13 bytes into 16.
    size_t used = static_cast<size_t>(last - first);
    void* block = sizedBlockResize(first, (static_cast<size_t>(bytes) + 7) & ~static_cast<size_t>(7));
    if (!block)
        fatalStop("vector_base::reserve_raw out of memory");
    first = static_cast<unsigned char*>(block);
    last = first + used;
}

namespace {

// Without a block, the one the source gives for the request aligned up to 8
// bytes; reserve_raw then checks the request and stops when no block could
// be had.
void startBlock(unsigned char*& first, unsigned char*& last, uint32_t bytes, void* (*source)(size_t))
{
    if (!first && bytes <= largestRequest)
        first = last = static_cast<unsigned char*>(source((static_cast<size_t>(bytes) + 7) & ~static_cast<size_t>(7)));
}

void settle(unsigned char*& first, unsigned char*& last, void* (*settled)(void*, size_t), const char* stop)
{
    const size_t used = static_cast<size_t>(last - first);
    void* block = settled(first, used);
    // A null answer is a failure only when there were bytes to keep; an empty list simply ends up
    // without a block.
    if (!block && used)
        fatalStop(stop);
    first = static_cast<unsigned char*>(block);
    last = first + used;
}

} // namespace

void vector_base::reserveForSettling_raw(uint32_t bytes)
{
    // A borrowed block.
    startBlock(first, last, bytes, sizedBlockForSettling);
    reserve_raw(bytes, 0);
}

void vector_base::settleBlockInDescriptorBlocks()
{
    settle(first, last, sizedBlockSettledInDescriptorBlocks, "vector_base::settleInDescriptorBlocks out of memory");
}

void vector_base::settleInOpenSet()
{
    settle(first, last, sizedBlockSettledInOpenSet, "vector_base::settleInOpenSet out of memory");
}

void vector_base::settleWithOwner(bool ownerOfOpenSet)
{
    if (!first)
        growInDescriptorBlocks();
    else if (ownerOfOpenSet)
        settleInOpenSet();
    else
        settleBlockInDescriptorBlocks();
}

void vector_base::leaveItsSet()
{
    if (!first || !sizedBlockGoesWithItsSet(first))
        return;
    const size_t used = static_cast<size_t>(last - first);
    void* block = nullptr;
    // An empty list gives up its cut and is left with two null pointers, asking the heap for
    // nothing.
    if (used) {
        block = sizedBlockAllocate((used + 7) & ~static_cast<size_t>(7));
        if (!block)
            fatalStop("vector_base::leaveItsSet out of memory");
        memcpy(block, first, used);
    }
    sizedBlockFree(first);
    first = static_cast<unsigned char*>(block);
    last = first + used;
}

void vector_base::reserveInOpenSet_raw(uint32_t bytes)
{
    // A cut of the open set.
    startBlock(first, last, bytes, sizedBlockOfOpenSet);
    reserve_raw(bytes, 0);
}

// The gap is left unconstructed for the caller to fill. With 12 bytes used, two 4-byte elements
// inserted at offset 4 make a gap of 8: bytes 4 to 11 move to 12, and last ends at offset 20.
unsigned char* vector_base::insert_raw(unsigned char* position, uint32_t count, uint32_t elementSize)
{
    uint32_t at = static_cast<uint32_t>(position - first);
    uint32_t used = byteSize();
    // Summed in 64 bits because 0x40000000 elements of 4 bytes would wrap to 0 in 32; past the
    // check, the 32-bit product below cannot wrap.
    uint64_t wanted = static_cast<uint64_t>(count) * elementSize + used;
    if (wanted > largestRequest)
        fatalStop("vector_base::reserve_raw out of memory");
    uint32_t gap = count * elementSize;
    reserve_raw(used + gap, elementSize);
    position = first + at;
    if (gap)
        memmove(position + gap, position, used - at);
    last += gap;
    return position;
}

// The template destroys the erased elements first; here the tail slides down over them and the
// block keeps its capacity.
unsigned char* vector_base::erase_raw(unsigned char* from, unsigned char* to)
{
    if (from != to) {
        memmove(from, to, static_cast<size_t>(last - to));
        last -= to - from;
    }
    return from;
}

// Overwrites first without freeing it, hence only for a vector that owns no block. The size stays
// 0 until the caller fills the bytes and moves last.
void vector<unsigned char>::alloc_int(uint32_t n)
{
    if (n == 0) {
        first = last = nullptr;
        return;
    }
    if (n > largestRequest)
        fatalStop("vector<unsigned char>::alloc_int out of memory");
    void* block = sizedBlockAllocate((static_cast<size_t>(n) + 7) & ~static_cast<size_t>(7));
    if (!block)
        fatalStop("vector<unsigned char>::alloc_int out of memory");
    first = last = static_cast<unsigned char*>(block);
}

void vector<unsigned char>::reserve_int(uint32_t n)
{
    if (sizedBlockSize(first) >= n)
        return;
    if (n > largestRequest)
        fatalStop("vector<unsigned char>::reserve_int out of memory");
    size_t used = static_cast<size_t>(last - first);
    void* block = sizedBlockResize(first, (static_cast<size_t>(n) + 7) & ~static_cast<size_t>(7));
    if (!block)
        fatalStop("vector<unsigned char>::reserve_int out of memory");
    first = static_cast<unsigned char*>(block);
    last = first + used;
}

void vector<unsigned char>::reserveZeroed(uint32_t n)
{
    size_t old = sizedBlockSize(first);
    reserve_int(n);
    size_t now = sizedBlockSize(first);
    // Zeroing starts at the old capacity, not at last: spare bytes of the old block keep their
    // contents, and the size does not change.
    if (now > old)
        memset(first + old, 0, now - old);
}

vector<unsigned char>::iterator vector<unsigned char>::insert(iterator position, const unsigned char* from,
                                                              const unsigned char* to)
{
    uint32_t n = static_cast<uint32_t>(to - from);
    if (n == 0)
        return position;
    uint32_t at = static_cast<uint32_t>(position - first);
    uint32_t used = size();
    // Compared by subtraction, since used + n could wrap: 16 + 0xFFFFFFF4 would give 4.
    if (n > largestRequest - used)
        fatalStop("vector<unsigned char>::reserve_int out of memory");
    // A source inside this block moves with it when the block is reallocated.
    bool inside = first && from >= first && from < last;
    uint32_t sourceAt = inside ? static_cast<uint32_t>(from - first) : 0;
    reserve_int(used + n);
    position = first + at;
    memmove(position + n, position, used - at);
    last += n;
    if (!inside) {
        memcpy(position, from, n);
        return position;
    }
    // Bytes of the source at or after the gap were shifted up by n.
    for (uint32_t i = 0; i < n; ++i) {
        uint32_t s = sourceAt + i;
        // Inserting the first three bytes of ABCD at offset 1 leaves A, a gap of three, then BCD.
        // Source offset 0 is read in place, 1 and 2 are read at 4 and 5, giving AABCBCD; no read
        // falls in the gap.
        position[i] = first[s >= at ? s + n : s];
    }
    return position;
}

vector<unsigned char>::iterator vector<unsigned char>::insert(iterator position, uint32_t n, unsigned char value)
{
    if (n == 0)
        return position;
    uint32_t at = static_cast<uint32_t>(position - first);
    uint32_t used = size();
    if (n > largestRequest - used)
        fatalStop("vector<unsigned char>::reserve_int out of memory");
    reserve_int(used + n);
    position = first + at;
    memmove(position + n, position, used - at);
    memset(position, value, n);
    last += n;
    return position;
}

vector<unsigned char>::iterator vector<unsigned char>::extend(uint32_t n)
{
    uint32_t used = size();
    if (n > largestRequest - used)
        fatalStop("vector<unsigned char>::reserve_int out of memory");
    // With n = 0 nothing is reserved and the answer is the current end, null for a vector without
    // a block.
    if (n)
        reserve_int(used + n);
    last += n;
    return first + used;
}

void vector<unsigned char>::assign(const unsigned char* from, const unsigned char* to)
{
    if (first && from >= first && from < last) {
        // Taking a part of itself: keep the bytes before dropping the rest.
        uint32_t n = static_cast<uint32_t>(to - from);
        // Source and target may overlap, so memmove; the kept part always fits and nothing is
        // allocated.
        memmove(first, from, n);
        last = first + n;
        return;
    }
    // Emptying first keeps the block for reuse and makes the insert start from size 0.
    last = first;
    insert(begin(), from, to);
}
