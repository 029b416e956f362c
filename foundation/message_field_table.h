#pragma once
// Open-addressing table of the bool and u32 fields of a message. Sizes, the
// growth threshold and the probe order are fixed: they decide the order in
// which the encoder and the dump visit the fields, so peers and logs depend
// on them.
#include <stdint.h>
#include <stdlib.h>

namespace nv {

static const uint32_t SLOT_EMPTY = 0xFFFFFFFFu;
static const uint32_t SLOT_DELETED = 0xFFFFFFFEu;
static const uint32_t TABLE_INITIAL_SIZE = 11;

template <class V> struct fieldSlot {
    uint32_t key;
    V value;
};

template <class V> struct fieldTable {
    typedef fieldSlot<V> slot;

    slot* entries;
    uint32_t size;
    uint32_t count;

    // Allocation failure leaves a table that finds nothing and accepts nothing.
    void init(uint32_t slots = TABLE_INITIAL_SIZE)
    {
        entries = static_cast<slot*>(malloc(sizeof(slot) * slots));
        size = entries ? slots : 0;
        count = 0;
        for (uint32_t i = 0; i < size; ++i) {
            entries[i].key = SLOT_EMPTY;
            entries[i].value = V();
        }
    }

    void copyFrom(const fieldTable& other)
    {
        entries = static_cast<slot*>(malloc(sizeof(slot) * (other.size ? other.size : 1)));
        if (!entries) {
            size = count = 0;
            return;
        }
        size = other.size;
        count = other.count;
        for (uint32_t i = 0; i < size; ++i)
            entries[i] = other.entries[i];
    }

    void release()
    {
        free(entries);
        entries = 0;
        size = count = 0;
    }

    static bool live(uint32_t key) { return key < SLOT_DELETED; }

    slot* find(uint32_t key) const
    {
        if (!size)
            return 0;
        uint32_t start = key % size;
        uint32_t i = start;
        do {
            uint32_t k = entries[i].key;
            if (k == key)
                return &entries[i];
            if (k == SLOT_EMPTY)
                return 0;
            if (++i == size)
                i = 0;
        } while (i != start);
        return 0;
    }

    // The threshold check comes before the search, so updating a present key
    // can grow the table too.
    V* insert(uint32_t key)
    {
        if (count + 1 > (size >> 1) + (size >> 4))
            grow();
        if (!size)
            return 0;
        uint32_t start = key % size;
        uint32_t i = start;
        slot* firstDeleted = 0;
        slot* target = 0;
        do {
            uint32_t k = entries[i].key;
            if (k == key)
                return &entries[i].value;
            if (k == SLOT_EMPTY) {
                target = &entries[i];
                break;
            }
            if (k == SLOT_DELETED && !firstDeleted)
                firstDeleted = &entries[i];
            if (++i == size)
                i = 0;
        } while (i != start);
        if (firstDeleted)
            target = firstDeleted;
        if (!target)
            return 0;
        target->key = key;
        target->value = V();
        ++count;
        return &target->value;
    }

    bool remove(uint32_t key)
    {
        slot* s = find(key);
        if (!s)
            return false;
        s->key = SLOT_DELETED;
        --count;
        return true;
    }

    // Next live slot after i (start with 0xFFFFFFFF), or size at the end.
    uint32_t next(uint32_t i) const
    {
        for (uint32_t j = i + 1; j < size; ++j)
            if (live(entries[j].key))
                return j;
        return size;
    }

private:
    void grow()
    {
        slot* old = entries;
        uint32_t oldSize = size;
        uint32_t newSize = size ? size * 2 : TABLE_INITIAL_SIZE;
        slot* fresh = static_cast<slot*>(malloc(sizeof(slot) * newSize));
        if (!fresh)
            return;
        for (uint32_t i = 0; i < newSize; ++i) {
            fresh[i].key = SLOT_EMPTY;
            fresh[i].value = V();
        }
        entries = fresh;
        size = newSize;
        count = 0;
        for (uint32_t i = 0; i < oldSize; ++i) {
            if (!live(old[i].key))
                continue;
            V* v = insert(old[i].key);
            if (v)
                *v = old[i].value;
        }
        free(old);
    }
};

} // namespace nv
