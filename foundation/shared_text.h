#pragma once
// Texts that many small owners keep for as long as they live (the names and
// titles of descriptor slots: tens of thousands per descriptor set), cut
// from shared blocks instead of one heap block each. Every text counts
// against its block; the block goes back to the heap when its last text is
// released and no new texts are being cut from it. So a text may outlive
// any set it was read for, and the heap sees one allocation per block.
// Equal texts share one cut: a set's names and titles repeat across its
// files (tens of thousands of copies of a few thousand texts), and each
// copy is memory the load writes for the first time. A cut counts its
// owners and leaves a lookup table by content when the last one releases
// it; the table goes with the last live text.
//
// Invariants: every sharedTextCopy is matched by one releaseSharedText,
// never by free; a text is never written through; texts are cut and
// released on one thread at a time (the one that builds and drops
// descriptor objects).
//
// While an object set is open (foundation/object_set.h) the texts are cut
// by the set and go with it whole: a set's texts are shared only within
// it, and a lookup that finds an equal text of another set (or of none)
// makes a copy of its own, which the lookup finds from then on.
#include <stddef.h>

class ObjectSet;

// A copy of the first length bytes of text, with a terminating zero (the
// live one with the same bytes if there is one); null for null text or when
// the heap has no room.
const char* sharedTextCopy(const char* text, size_t length);
// A copy of a zero-terminated text; null for null.
const char* sharedTextCopy(const char* text);
// Releases a text cut by sharedTextCopy; null is ignored.
void releaseSharedText(const char* text);
// Replaces an owned shared text by a copy of text (null clears it). The copy
// is made before the old text goes, so text may point into it.
void replaceSharedText(const char*& owned, const char* text);

// Takes the set's texts out of the lookup by content: its drop is about to
// take them, unreleased.
void forgetSharedTextsOf(const ObjectSet& set);

// Blocks holding at least one live text or descriptor object (they share
// the blocks, foundation/descriptor_blocks.h), the block being cut included.
size_t sharedTextBlocks();
// Distinct texts in the lookup table (none once every text is released).
size_t sharedTextsDistinct();
