#include "gen/slots/lookup_table.h"

void LookupTable::clear()
{
    entries.clear();
    slotOf.clear();
    keyRecords.clear();
    freeRecords.clear();
    shared = 0;
}

const string* LookupTable::find(const string& key) const
{
    const uint32_t* slot = slotOf.find(key);
    return slot ? &keyRecords[*slot].value : nullptr;
}

void LookupTable::add(uint32_t id, const string& key, const string& value)
{
    if (entries.find(id)) {
        change(id, key, value);
        return;
    }
    Reference<Entry> e(new Entry());
    e->key = key;
    e->value = value;
    entries.insert(id, 0, e.get());
    join(id, e.get());
}

bool LookupTable::change(uint32_t id, const string& key, const string& value)
{
    U32RefMap<Entry>::Node* n = entries.find(id);
    if (!n) {
        add(id, key, value);
        return true;
    }
    Entry* e = n->object.get();
    if (e->key == key) {
        e->value = value;
        Key& k = keyRecords[e->slot];
        if (k.first == id)
            k.value = value;
        return true;
    }
    bool known = leave(id, e);
    e->key = key;
    e->value = value;
    join(id, e);
    return known;
}

bool LookupTable::remove(uint32_t id)
{
    U32RefMap<Entry>::Node* n = entries.find(id);
    if (!n)
        return true;
    bool known = leave(id, n->object.get());
    entries.erase(id);
    return known;
}

void LookupTable::join(uint32_t id, Entry* entry)
{
    if (const uint32_t* slot = slotOf.find(entry->key)) {
        entry->slot = *slot;
        ++keyRecords[*slot].holders;
        ++shared;
        return;
    }
    uint32_t slot;
    if (!freeRecords.empty()) {
        slot = freeRecords.back();
        freeRecords.pop_back();
    } else {
        slot = keyRecords.size();
        keyRecords.add(Key());
    }
    Key& k = keyRecords[slot];
    k.value = entry->value;
    k.first = id;
    k.holders = 1;
    slotOf[entry->key] = slot;
    entry->slot = slot;
}

bool LookupTable::leave(uint32_t id, Entry* entry)
{
    Key& k = keyRecords[entry->slot];
    if (--k.holders == 0) {
        slotOf.erase(entry->key);
        k.value = string();
        freeRecords.add(entry->slot);
        return true;
    }
    --shared;
    // The first holder left a key that others hold: which of them came
    // first is known only to the map.
    return k.first != id;
}
