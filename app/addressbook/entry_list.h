#pragma once
// The store's saved addresses by id: each entry's record in one piece, the
// pieces cut from large blocks that the list owns, the ids in one ascending
// array. Loading 10k entries so costs a few dozen heap blocks instead of one
// per field and text, and letting a list go frees those blocks, not every
// entry's pieces. Records hold passwords: each is wiped when it goes.
#include <stdint.h>

#include "foundation/vector.h"

class EntryList {
public:
    struct Item {
        uint32_t id;
        uint32_t size;
        unsigned char* bytes;
        uint32_t block;
    };

    EntryList() {}
    ~EntryList() { clear(); }

    // The entry of this id, or null; valid until the list changes.
    const Item* find(uint32_t id) const;
    // Keeps a copy of the record under the id, replacing the one before;
    // false when the heap has no room (nothing changed then).
    bool put(uint32_t id, const unsigned char* record, uint32_t size);
    bool remove(uint32_t id);
    void clear();

    uint32_t size() const { return items.size(); }
    // In ascending id.
    const Item& at(uint32_t k) const { return items[k]; }
    // The place of the first id not below this one.
    uint32_t lowerBound(uint32_t id) const;
    // Blocks the records are cut from (for tests and counts).
    uint32_t blockCount() const;

private:
    EntryList(const EntryList&) = delete;
    EntryList& operator=(const EntryList&) = delete;

    struct Block {
        unsigned char* bytes;
        uint32_t used;
        uint32_t room;
        uint32_t live;
    };
    // Room for the record: its block's index, or false.
    bool cut(uint32_t size, uint32_t& block, unsigned char*& place);
    void release(const Item& item);

    vector<Item> items;
    vector<Block> blocks;
    // The block new records are cut from, or none.
    uint32_t cutting = NONE;
    enum : uint32_t { NONE = 0xFFFFFFFFu };
};
