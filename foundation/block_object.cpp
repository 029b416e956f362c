#include "foundation/block_object.h"

#include <stdlib.h>

#include "foundation/base.h"
#include "foundation/counted_blocks.h"
#include "foundation/descriptor_blocks.h"

#if defined(__SANITIZE_ADDRESS__)
#define ZV_OBJECTS_FROM_HEAP 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZV_OBJECTS_FROM_HEAP 1
#endif
#endif

namespace {

size_t liveObjects = 0;

} // namespace

void* BlockObject::operator new(size_t size)
{
#if defined(ZV_OBJECTS_FROM_HEAP)
    void* p = malloc(size);
#else
    void* p = descriptorBlocks().cut(size);
#endif
    if (!p)
        fatalStopReport("BlockObject: out of memory");
    ++liveObjects;
    return p;
}

void BlockObject::operator delete(void* object)
{
    if (!object)
        return;
    --liveObjects;
#if defined(ZV_OBJECTS_FROM_HEAP)
    free(object);
#else
    BlockCutter::release(object);
#endif
}

size_t BlockObject::live() { return liveObjects; }
