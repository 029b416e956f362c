#pragma once
// Heap blocks that carry the size they were asked for just before their
// first byte, so that a container learns its capacity with one load instead
// of a call into the heap on every append. The recorded size is the size
// requested, which the container's growth rules fix.
#include <stddef.h>

// A block of the given bytes, or null when the heap has no room.
void* sizedBlockAllocate(size_t bytes);
// The block moved or grown in place to the given bytes, keeping its contents
// (null is allocated); null when the heap has no room, and then the old
// block stays as it was.
void* sizedBlockResize(void* block, size_t bytes);
void sizedBlockFree(void* block);

// An empty block (size 0) that grows into cuts of the descriptor blocks
// (foundation/descriptor_blocks.h) instead of the heap, for the lists of a
// descriptor set's objects: they then lie with the objects and go without a
// heap free each. A grown cut is a new cut; the old one is released. Such
// blocks are resized and freed only on the thread that builds and drops
// descriptor objects. Under the address sanitizer this is null, so that
// those lists stay heap blocks the sanitizer checks one by one.
void* sizedBlockInDescriptorBlocks();

// The block's first used bytes moved into one cut of the descriptor blocks
// of exactly that size (the recorded size becomes used), the old block
// released; a list grown on the heap while its object was built lies with
// the set's objects from then on, without the room its growth left. No
// bytes in use answer the empty block that grows in the descriptor blocks.
// Null when there is no room, and then the old block stays as it was.
// Under the address sanitizer the block is answered as it is.
void* sizedBlockSettledInDescriptorBlocks(void* block, size_t used);

// A heap block of at least the given bytes for a list that will be settled
// (above), lent from the blocks earlier such lists left when they settled:
// a descriptor set's build fills and settles a handful of lists per object,
// and so makes no heap trip per list. Such a block is freed like any other;
// only its settle gives it back. Only on the thread that builds descriptor
// objects. Under the address sanitizer a new heap block each time.
void* sizedBlockForSettling(size_t bytes);

// The same two for the lists of an object of the open object set
// (foundation/object_set.h): a block cut from the set's blocks, of exactly
// the given bytes, or the list's block settled there. It goes with its
// owner's release or, unread, with the set's drop, so the load that makes
// the object asks the heap nothing for it and its clear frees nothing. A
// list cut so that grows while its set is open takes a new cut of the set.
// Only for owners that are dropped or deleted with their set, never kept
// past it. With no set open they are sizedBlockAllocate and
// sizedBlockSettledInDescriptorBlocks. Under the address sanitizer too a
// set's lists are its cuts, so that its drop takes them in every tree (a
// dropped object's lists leak nowhere); a released one is poisoned. A set's
// list that grows once its set is closed becomes a heap block there.
void* sizedBlockOfOpenSet(size_t bytes);
void* sizedBlockSettledInOpenSet(void* block, size_t used);
// Whether a list's block goes with a live set's drop and holds nothing of
// the heap: null, the empty block, or a cut of a live set (one of an
// object set's lists that never grew once its set was closed).
bool sizedBlockGoesWithItsSet(const void* block);

// Two words keep the alignment the heap gives its own blocks: the first
// says where the block lives, the second is its size.
const size_t sizedBlockHeader = 2 * sizeof(size_t);

// The recorded size; 0 for null.
inline size_t sizedBlockSize(const void* block) { return block ? static_cast<const size_t*>(block)[-1] : 0; }
