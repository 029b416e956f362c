#pragma once
// The slot factory: the one place where the slot keywords of descriptor
// files meet the slot classes. Only the node's "type" is read here; each
// class reads its other keys itself.
#include <stdint.h>

struct JSNode;
class Slot;
class SlotCondition;

// Makes the slot of one slot node (owned by the caller), or null:
// - no "type" text: null, nothing logged;
// - "cond": with conditionOut, the condition (null when refused) goes
//   there; without, nothing is built;
// - "networkmap": null, nothing logged;
// - a keyword whose class is not built yet: null, with one line per keyword
//   per run (startSlotRun begins a run);
// - any other text: refused with "unknown slot type <text>" and the
//   assertion line.
Slot* createSlot(const JSNode* node, SlotCondition** conditionOut);

// Begins a run: keywords skipped from here on are reported again.
void startSlotRun();

enum SlotKeywordKind : uint8_t { SLOT_CLASS, SLOT_CONDITION, SLOT_NOTHING };
typedef Slot* (*SlotMaker)(const JSNode* node);

struct SlotKeyword {
    const char* keyword;
    SlotKeywordKind kind;
    SlotMaker make; // null while the class is not built
};

// The keyword table, in byte order of the keywords.
const SlotKeyword* slotKeywords(uint32_t* count);
// The row of a keyword; null for an unknown one.
const SlotKeyword* findSlotKeyword(const char* keyword);
