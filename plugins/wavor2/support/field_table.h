#pragma once
// The open-addressing table of a record's u32 fields (held in the record
// body) and of its bools (a separate block). Slots are 8 bytes: the key
// (0xFFFFFFFF empty, 0xFFFFFFFE deleted) and the value (a u32, or a bool in
// its first byte). A new table has 11 slots; an insert first doubles the
// table when used + 1 > size / 2 + size / 16, so live entries never fill it.
// Plain data: the record body holds one in place, and the host reads it.
#include <stdint.h>

#include "plugins/wavor2/support/support_namespace.h"

WAVOR2_BEGIN

namespace nv {

static const uint32_t EMPTY_KEY = 0xFFFFFFFFu;
static const uint32_t DELETED_KEY = 0xFFFFFFFEu;

struct fieldEntry {
    uint32_t key;
    uint32_t value;
};

struct fieldTable {
    fieldEntry* entries;
    uint32_t size;
    uint32_t used;

    // 11 empty slots.
    void init();
    // A copy of every slot, deleted marks included.
    void initCopy(const fieldTable& other);
    void destroy();

    // The value slot of the key, inserted with value 0 when absent.
    uint32_t* findOrInsert(uint32_t key);
    uint32_t* find(uint32_t key);
    const uint32_t* find(uint32_t key) const;
    bool remove(uint32_t key);

private:
    void grow();
};

} // namespace nv

WAVOR2_END
