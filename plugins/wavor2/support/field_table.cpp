/*
 * Stores 32-bit values under 32-bit keys by linear probing: a key starts at key % size and moves
 * on one slot at a time, wrapping at the end. init or initCopy must run before an insert, and
 * destroy gives the slots back. Pointers returned by the lookups go straight into the slot array,
 * so they are stale once an insert has grown the table.
 */
#include "plugins/wavor2/support/field_table.h"

#include <stddef.h>
#include <string.h>

#include "plugins/wavor2/support/plugin_memory.h"

WAVOR2_BEGIN

namespace nv {

namespace {

fieldEntry* emptyEntries(uint32_t size)
{
    // At 8 bytes a slot the limit is 0x7FFFFFF8 bytes, so the product can't overflow a 32-bit
    // size_t.
    if (size > 0x0FFFFFFFu)
        pluginAbort();
    fieldEntry* e = static_cast<fieldEntry*>(pluginAlloc(size_t(size) * sizeof(fieldEntry)));
    for (uint32_t i = 0; i < size; ++i) {
        e[i].key = EMPTY_KEY;
        e[i].value = 0;
    }
    return e;
}

} // namespace

void fieldTable::init()
{
    size = 11;
    used = 0;
    entries = emptyEntries(size);
}

void fieldTable::initCopy(const fieldTable& other)
{
    size = other.size;
    used = other.used;
    entries = emptyEntries(size);
    memcpy(entries, other.entries, size_t(size) * sizeof(fieldEntry));
}

void fieldTable::destroy()
{
    pluginFree(entries);
    entries = nullptr;
    size = 0;
    used = 0;
}

void fieldTable::grow()
{
    fieldEntry* old = entries;
    uint32_t oldSize = size;
    size = oldSize * 2;
    used = 0;
    entries = emptyEntries(size);
    // Deleted marks are left behind. Five live entries in 11 slots move to 22, whose limit is 12,
    // so these inserts don't grow again.
    for (uint32_t i = 0; i < oldSize; ++i)
        if (old[i].key != EMPTY_KEY && old[i].key != DELETED_KEY)
            *findOrInsert(old[i].key) = old[i].value;
    pluginFree(old);
}

uint32_t* fieldTable::findOrInsert(uint32_t key)
{
    // The growth test runs before the lookup, so re-setting a present key
    // can grow the table too.
    if (used + 1 > size / 2 + size / 16)
        grow();
    uint32_t start = key % size;
    uint32_t i = start;
    fieldEntry* remembered = nullptr;
    do {
        fieldEntry& e = entries[i];
        if (e.key == key)
            return &e.value;
        // The search must still run on, since the key may sit further along.
        if (e.key == DELETED_KEY && !remembered)
            remembered = &e;
        if (e.key == EMPTY_KEY)
            break;
        i = i + 1 == size ? 0 : i + 1;
    } while (i != start);
    // An empty slot, or after a full turn over live and deleted slots only,
    // the first deleted one passed: live entries never fill the table.
    fieldEntry* target = remembered ? remembered : &entries[i];
    target->key = key;
    target->value = 0;
    ++used;
    return &target->value;
}

uint32_t* fieldTable::find(uint32_t key)
{
    return const_cast<uint32_t*>(static_cast<const fieldTable*>(this)->find(key));
}

const uint32_t* fieldTable::find(uint32_t key) const
{
    if (!entries || size == 0 || key == EMPTY_KEY || key == DELETED_KEY)
        return nullptr;
    uint32_t start = key % size;
    uint32_t i = start;
    do {
        const fieldEntry& e = entries[i];
        if (e.key == key)
            return &e.value;
        if (e.key == EMPTY_KEY)
            return nullptr;
        i = i + 1 == size ? 0 : i + 1;
    } while (i != start);
    return nullptr;
}

bool fieldTable::remove(uint32_t key)
{
    uint32_t* v = find(key);
    if (!v)
        return false;
    // A deleted mark keeps the probe chain whole. With 11 slots, keys 3 and 14 both start at slot
    // 3; if removing 3 left its slot empty, find would stop there and miss 14.
    reinterpret_cast<fieldEntry*>(reinterpret_cast<char*>(v) - offsetof(fieldEntry, value))->key = DELETED_KEY;
    --used;
    return true;
}

} // namespace nv

WAVOR2_END
