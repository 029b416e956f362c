#include "foundation/block_object.h"

#include <stdlib.h>

#include "foundation/base.h"
#include "foundation/counted_blocks.h"
#include "foundation/descriptor_blocks.h"
#include "foundation/object_set.h"

#if defined(__SANITIZE_ADDRESS__)
#define ZV_OBJECTS_FROM_HEAP 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZV_OBJECTS_FROM_HEAP 1
#endif
#endif

namespace {

size_t liveObjects = 0;

// A type's alignment divides its size, so the lowest set bit of the size
// (at most the heap's 16) is all the object can need: a 24-byte object
// takes no 8 bytes of padding for a 16 it never asks for.
size_t alignmentOfSize(size_t size)
{
    const size_t lowest = size & (~size + 1);
    return lowest == 0 || lowest > 16 ? 16 : lowest;
}

// Anything but an object of the open set that fits the block being cut
// from. Out of line, so that operator new keeps only the short path.
ZV_NOINLINE void* newSlowly(size_t size)
{
    void* p;
    if (ObjectSet::isOpen())
        p = ObjectSet::cutObject(size, alignmentOfSize(size));
    else
#if defined(ZV_OBJECTS_FROM_HEAP)
        p = malloc(size);
#else
        p = descriptorBlocks().cut(size, alignmentOfSize(size));
#endif
    if (!p)
        fatalStopReport("BlockObject: out of memory");
    ++liveObjects;
    return p;
}

} // namespace

// The common making (tens of thousands a load) is one frame: the set's
// short cut is inline here. Not inline at each making: that took fewer
// instructions, but its copies in a hundred slot makers cost more
// first-level instruction misses than it saved.
void* BlockObject::operator new(size_t size)
{
    void* object = ObjectSet::cutObjectShort(size, alignmentOfSize(size));
    if (!object)
        return newSlowly(size);
    ++liveObjects;
    return object;
}

void BlockObject::operator delete(void* object)
{
    if (!object)
        return;
    --liveObjects;
#if defined(ZV_OBJECTS_FROM_HEAP)
    // Under the address sanitizer the objects of no set are heap blocks.
    if (!ObjectSet::releaseObject(object))
        free(object);
#else
    if (ObjectSet::anyLive())
        ObjectSet::releaseObject(object);
    else
        BlockCutter::release(object);
#endif
}

size_t BlockObject::live() { return liveObjects; }

void BlockObject::dropped(size_t count) { liveObjects -= count; }
