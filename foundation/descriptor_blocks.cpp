#include "foundation/descriptor_blocks.h"

#include "foundation/counted_blocks.h"

namespace {

// The largest alignment the heap gives, which every object needs.
BlockCutter blocks(16);

} // namespace

BlockCutter& descriptorBlocks() { return blocks; }
