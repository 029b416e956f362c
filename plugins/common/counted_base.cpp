/*
 * Reports counted objects to two optional hooks: operator new announces the fresh block before any
 * constructor runs in it, then the IBase constructor announces where its own part lies. Without
 * hooks both steps are skipped.
 */
#include "plugins/common/counted_base.h"

#include "plugins/common/plugin_memory.h"

PLUGIN_BEGIN

namespace {
BaseBlockHook blockHook = nullptr;
BasePartHook partHook = nullptr;
} // namespace

void setBaseAllocHooks(BaseBlockHook registerBlock, BasePartHook checkPart)
{
    blockHook = registerBlock;
    partHook = checkPart;
}

IBase::IBase() : refCount(0)
{
    if (partHook)
        partHook(this);
}

void announceBaseBlock(void* block, unsigned int size)
{
    if (blockHook)
        blockHook(block, size);
}

void* IBase::operator new(size_t size)
{
    void* block = pluginAlloc(size, "vector_base::reserve_raw out of memory");
    announceBaseBlock(block, static_cast<unsigned int>(size));
    return block;
}

void IBase::operator delete(void* block) { pluginFree(block); }

PLUGIN_END
