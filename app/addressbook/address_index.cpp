/*
 * Finds an entry's id by hashing address and user together and probing a power-of-two table slot
 * by slot. The stored hash only narrows the search: the texts in the entry's own record decide, so
 * find needs the EntryList that holds them. Used and freed slots together fill at most half the
 * table, which gives each probe an empty slot to stop at.
 */
#include "app/addressbook/address_index.h"

#include "app/addressbook/entry_list.h"
#include "app/addressbook/entry_record.h"

namespace {

uint32_t mix(uint32_t h, textref text)
{
    // FNV-1a over the bytes, then the length, so that ("ab", "c") and
    // ("a", "bc") differ.
    const unsigned char* p = reinterpret_cast<const unsigned char*>(text.data());
    for (uint32_t k = 0; k < text.length(); ++k)
        h = (h ^ p[k]) * 16777619u;
    return (h ^ text.length()) * 16777619u;
}

bool same(textref a, textref b) { return a.length() == b.length() && memcmp(a.data(), b.data(), a.length()) == 0; }

bool sameTexts(const EntryList::Item& entry, textref address, textref user)
{
    EntryRecordTexts texts;
    readEntryRecord(entry.bytes, entry.size, texts);
    return same(texts.address, address) && same(texts.user, user);
}

} // namespace

uint32_t AddressIndex::hashOf(textref address, textref user) { return mix(mix(2166136261u, address), user); }

uint32_t AddressIndex::find(textref address, textref user, const EntryList& entries) const
{
    if (slots.empty())
        return 0;
    const uint32_t hash = hashOf(address, user);
    const uint32_t mask = slots.size() - 1;
    for (uint32_t at = hash & mask;; at = (at + 1) & mask) {
        const Slot& slot = slots[at];
        if (slot.id == EMPTY)
            return 0;
        if (slot.id == FREED || slot.hash != hash)
            continue;
        // An id the list no longer holds is passed over, as is a different pair with an equal
        // hash.
        const EntryList::Item* entry = entries.find(slot.id);
        if (entry && sameTexts(*entry, address, user))
            return slot.id;
    }
}

void AddressIndex::add(textref address, textref user, uint32_t id)
{
    if (id == EMPTY || id == FREED)
        return;
    // Freed slots count too, since they lengthen probes. In a table of 16 the ninth slot taken
    // triggers growth: 2 * (8 + 1) is 18.
    if (2 * (taken + 1) > slots.size())
        grow();
    const uint32_t hash = hashOf(address, user);
    const uint32_t mask = slots.size() - 1;
    uint32_t at = hash & mask;
    while (slots[at].id != EMPTY && slots[at].id != FREED)
        at = (at + 1) & mask;
    if (slots[at].id == EMPTY)
        ++taken;
    slots[at].hash = hash;
    slots[at].id = id;
    ++count;
}

bool AddressIndex::remove(textref address, textref user, uint32_t id)
{
    if (slots.empty())
        return false;
    const uint32_t hash = hashOf(address, user);
    const uint32_t mask = slots.size() - 1;
    for (uint32_t at = hash & mask; slots[at].id != EMPTY; at = (at + 1) & mask) {
        // Id and hash settle it without reading the record, so the texts must be the ones given to
        // add.
        if (slots[at].id == id && slots[at].hash == hash) {
            // Marking it empty would cut off ids placed further along the same probe run.
            slots[at].id = FREED;
            --count;
            return true;
        }
    }
    return false;
}

void AddressIndex::clear()
{
    slots = vector<Slot>();
    count = taken = 0;
}

void AddressIndex::grow()
{
    // Room for twice what is in use; freed slots are left behind.
    uint32_t size = 16;
    // With 8 ids in use the size becomes 64; with none it is 16 again.
    while (size < 4 * (count + 1))
        size *= 2;
    vector<Slot> old;
    old.swap(slots);
    slots.resize(size);
    for (uint32_t k = 0; k < size; ++k)
        slots[k].hash = slots[k].id = EMPTY;
    taken = 0;
    const uint32_t mask = size - 1;
    for (uint32_t k = 0; k < old.size(); ++k) {
        if (old[k].id == EMPTY || old[k].id == FREED)
            continue;
        uint32_t at = old[k].hash & mask;
        while (slots[at].id != EMPTY)
            at = (at + 1) & mask;
        // The stored hash is enough to place the slot, so no record is read.
        slots[at] = old[k];
        ++taken;
    }
}
