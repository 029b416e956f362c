#pragma once
// A list of slots whose entries each carry up to two marks, saying what
// its owner does with the slot (sends its field, constructs its value), in
// the low bits of the slot's address. One such list serves where two lists
// of mostly the same slots were kept: a set's types hold thousands of
// them, and every entry is a word a set's build writes.
#include <stdint.h>

#include "foundation/vector.h"

class Slot;

class MarkedSlotList {
public:
    static constexpr uintptr_t FIRST_MARK = 1;
    static constexpr uintptr_t SECOND_MARK = 2;

    // Inline: a set's realize adds an entry for most of its slots.
    void add(Slot* slot, uintptr_t marks) { entries.add(reinterpret_cast<uintptr_t>(slot) | marks); }
    uint32_t size() const { return entries.size(); }
    Slot* slotAt(uint32_t i) const { return reinterpret_cast<Slot*>(entries[i] & ~BOTH_MARKS); }
    uintptr_t marksAt(uint32_t i) const { return entries[i] & BOTH_MARKS; }
    // The entries whose marks under `mask` are `marks`.
    uint32_t count(uintptr_t marks, uintptr_t mask) const;
    // Whether an entry of the slot carries the mark.
    bool marked(const Slot* slot, uintptr_t mark) const;
    // Takes the mark off the first entry of the slot that carries it, and
    // that entry out of the list when no mark is left on it.
    void unmark(const Slot* slot, uintptr_t mark);
    // In a block an earlier settle gave back (foundation/vector.h).
    void reserve(uint32_t more) { entries.reserveForSettling(entries.size() + more); }
    // Moved into one cut of its own size in the descriptor blocks, or of
    // the open set for an owner that goes with it (foundation/vector.h).
    void settle(bool inOpenSet) { entries.settleWithOwner(inOpenSet); }

private:
    static constexpr uintptr_t BOTH_MARKS = FIRST_MARK | SECOND_MARK;
    vector<uintptr_t> entries;
};
