#pragma once
// A path of object ids, ended by PATH_END, that a slot keeps for as long as
// it lives: a sized block (foundation/sized_block.h) of the slot's set while
// one is open, so a load asks the heap nothing for it and its set's drop
// takes it, and a heap block otherwise. Freed with freeSlotPath only.
#include <stdint.h>

class JSNode;

// The list node's numbers (0 for any other member) and the end.
uint32_t* readSlotPath(const JSNode* list);
// A copy of a path ended by PATH_END.
uint32_t* copySlotPath(const uint32_t* path);
// Null is ignored.
void freeSlotPath(uint32_t* path);
