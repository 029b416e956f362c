// The slots the stand-in makes (a registration makes them by the thousand)
// are cut from counted blocks instead of one heap block each, so that one
// registration's slots lie together and the heap sees one allocation per
// block. Each cut counts against its block, and so does the block being cut
// from; a block goes back to the heap with its last cut once the cutting has
// moved on. So a slot that a plug-in keeps past the host's reset keeps only
// its block, and a release needs nothing but the cut: the block's address
// is kept just before it, and the owner's tags before that, so that the
// host finds what it knows of its own slots without a look-up table.
//
// Invariants: cuts are made and released on one thread; a cut is released
// once, through release, never with free. Under the address sanitizer every
// cut is a heap block of its own, so a use after release is still caught.
#pragma once

#include <stddef.h>
#include <stdint.h>

namespace slot_blocks {

// What the owner of a cut keeps beside it, written and read by the owner
// only (undefined until it writes them): the stand-in keeps the kind a
// slot was made as, the kind whose id call bound it, and the round of
// registrations both belong to.
struct Tags {
    const char* made;
    const char* bound;
    size_t round;
};

// size bytes, aligned as the heap aligns its blocks; ends the process when
// the heap has no room, as the host's other allocations do.
void* cut(size_t size);
// Releases a cut (null is ignored).
void release(void* cut);
namespace detail {
// Before each cut: the owner's tags, then the cut's block (its size under
// the sanitizer). A multiple of the alignment on both widths.
const size_t HEADER = sizeof(Tags) + sizeof(void*);
} // namespace detail
// In line: the stand-in reads a slot's tags at every take and binding.
inline Tags& tagsOf(void* cut) { return *reinterpret_cast<Tags*>(static_cast<unsigned char*>(cut) - detail::HEADER); }
namespace detail {
// The room of the block being cut from (empty under the sanitizer): it
// lives while it is cut from, so a cut there needs no search.
extern uintptr_t cuttingRoom;
extern size_t cuttingBytes;
bool ownsElsewhere(const void* p);
} // namespace detail

// Whether p is a live cut. Outside the sanitizer this is whether p lies in
// a block that still holds a live cut, which is enough to tell a cut from
// any other object (a plug-in's slot never lies in these blocks).
inline bool owns(const void* p)
{
    return reinterpret_cast<uintptr_t>(p) - detail::cuttingRoom < detail::cuttingBytes || detail::ownsElsewhere(p);
}
// The memory a cut was taken from (its block, or the cut alone), as the
// host announces it to a plug-in.
void blockOf(const void* cut, void*& start, size_t& bytes);
// Blocks holding a live cut, the one being cut from included (spare
// blocks kept for the next cuts are not counted); 0 under the address
// sanitizer.
size_t blocks();
// Cuts made and not yet released, under the sanitizer too: an owner that
// lets go of all it made brings it back to where it was.
size_t cuts();

} // namespace slot_blocks
