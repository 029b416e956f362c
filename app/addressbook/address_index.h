#pragma once
// The saved addresses found by address and user: a hash of the two leads to
// the ids of entries, whose own texts settle a match, so that no key text is
// built or compared in a tree for every entry merged. Open addressing over
// (hash, id) slots; ids 0 and 0xFFFFFFFF are never entries' ids and mark
// empty and freed slots.
#include <stdint.h>

#include "foundation/string.h"
#include "foundation/vector.h"

class EntryList;

class AddressIndex {
public:
    static uint32_t hashOf(textref address, textref user);

    // The id of the entry of `entries` with this address and user, or 0.
    uint32_t find(textref address, textref user, const EntryList& entries) const;
    // Adds an id that find does not know yet.
    void add(textref address, textref user, uint32_t id);
    // Frees the slot of this id; answers whether it was there.
    bool remove(textref address, textref user, uint32_t id);
    void clear();
    uint32_t size() const { return count; }

private:
    struct Slot {
        uint32_t hash;
        uint32_t id;
    };
    enum : uint32_t { EMPTY = 0, FREED = 0xFFFFFFFFu };

    void grow();

    vector<Slot> slots;
    uint32_t count = 0;
    // Slots in use or freed: a probe runs until an empty one.
    uint32_t taken = 0;
};
