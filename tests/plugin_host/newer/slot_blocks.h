// The slots the stand-in makes (a registration makes them by the thousand)
// are cut from counted blocks instead of one heap block each, so that one
// registration's slots lie together and the heap sees one allocation per
// block. Each cut counts against its block, and so does the block being cut
// from; a block goes back to the heap with its last cut once the cutting has
// moved on. So a slot that a plug-in keeps past the host's reset keeps only
// its block, and a release needs nothing but the cut: the block's address
// is kept just before it.
//
// Invariants: cuts are made and released on one thread; a cut is released
// once, through release, never with free. Under the address sanitizer every
// cut is a heap block of its own, so a use after release is still caught.
#pragma once

#include <stddef.h>

namespace slot_blocks {

// size bytes, aligned as the heap aligns its blocks; ends the process when
// the heap has no room, as the host's other allocations do.
void* cut(size_t size);
// Releases a cut (null is ignored).
void release(void* cut);
// Blocks holding a live cut, the one being cut from included (spare
// blocks kept for the next cuts are not counted); 0 under the address
// sanitizer.
size_t blocks();

} // namespace slot_blocks
