#pragma once
// Texts that many small owners keep for as long as they live (the names and
// titles of descriptor slots: tens of thousands per descriptor set), cut
// from shared blocks instead of one heap block each. Every text counts
// against its block; the block goes back to the heap when its last text is
// released and no new texts are being cut from it. So a text may outlive
// any set it was read for, and the heap sees one allocation per block.
// Equal texts of no set share one cut: a cut counts its owners, a table
// by content finds it while it lives and goes with the last live text.
//
// Invariants: every sharedTextCopy is matched by one releaseSharedText,
// never by free; a text is never written through; texts are cut and
// released on one thread at a time (the one that builds and drops
// descriptor objects).
//
// While an object set is open (foundation/object_set.h) the texts are cut
// by the set, each copy its own cut beside the object being made (no
// lookup, no head), and go with the set whole: a set's texts are shared
// with nothing, an equal text of no set included. A set's text released
// one by one drops only its block's count; one still held when the set
// ends by release keeps its block, as an object does.
#include <stddef.h>

// A copy of the first length bytes of text, with a terminating zero (with
// no set open, the live one with the same bytes if there is one); null for
// null text or when the heap has no room.
const char* sharedTextCopy(const char* text, size_t length);
// A copy of a zero-terminated text; null for null.
const char* sharedTextCopy(const char* text);
// Releases a text cut by sharedTextCopy; null is ignored.
void releaseSharedText(const char* text);
// Replaces an owned shared text by a copy of text (null clears it). The copy
// is made before the old text goes, so text may point into it.
void replaceSharedText(const char*& owned, const char* text);
// The same for a text of length == strlen(text) bytes.
void replaceSharedText(const char*& owned, const char* text, size_t length);

// Blocks holding at least one live text or descriptor object (they share
// the blocks, foundation/descriptor_blocks.h), the block being cut included.
size_t sharedTextBlocks();
// Distinct texts of no set in the lookup table (none once every such text
// is released). A set counts its own (ObjectSet::texts).
size_t sharedTextsDistinct();
