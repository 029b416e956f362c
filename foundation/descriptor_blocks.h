#pragma once
// The one cutter that a descriptor set's objects (foundation/block_object.h)
// and their texts (foundation/shared_text.h) share. A slot's name and title
// are cut just after the slot, so the slot's release finds them in lines it
// already holds instead of in blocks of texts cut apart from it. Cuts keep
// their own alignment: objects what their size allows (at most 16), texts
// their count's.
class BlockCutter;

BlockCutter& descriptorBlocks();
