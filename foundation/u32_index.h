#pragma once
// An open hash table from a 32-bit id to a 32-bit value (an index into the
// caller's own records): one probe in the common case, whatever the number
// of ids, where an ordered tree walks its height of scattered nodes. Linear
// probing over a power-of-two table at most half full; an erase shifts the
// following run back, so no tombstones build up under churn.
#include <stdint.h>

#include "foundation/vector.h"

class U32Index {
public:
    enum : uint32_t { NONE = 0xFFFFFFFFu };

    U32Index() : used(0), shift(32) {}
    // The id's value, or NONE.
    uint32_t find(uint32_t id) const;
    // Inserts or replaces; the value must not be NONE.
    void set(uint32_t id, uint32_t value);
    // Answers whether the id was there.
    bool erase(uint32_t id);
    void clear();
    uint32_t size() const { return used; }

private:
    struct Slot {
        uint32_t id;
        uint32_t value; // NONE: free
    };
    uint32_t home(uint32_t id) const;
    void grow();

    vector<Slot> slots; // empty, or a power of two
    uint32_t used;
    uint32_t shift; // 32 less the table's size in bits
};
