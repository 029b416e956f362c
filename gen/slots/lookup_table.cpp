#include "gen/slots/lookup_table.h"

void LookupTable::clear()
{
    entries.clear();
    shown.clear();
    first.clear();
    holders.clear();
    shared = 0;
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
    join(id, key, value);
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
        const uint32_t* holder = first.find(key);
        if (holder && *holder == id)
            shown.set(key, value);
        return true;
    }
    bool known = leave(id, e->key);
    e->key = key;
    e->value = value;
    join(id, key, value);
    return known;
}

bool LookupTable::remove(uint32_t id)
{
    U32RefMap<Entry>::Node* n = entries.find(id);
    if (!n)
        return true;
    bool known = leave(id, n->object->key);
    entries.erase(id);
    return known;
}

void LookupTable::join(uint32_t id, const string& key, const string& value)
{
    uint32_t& count = holders[key];
    if (++count == 1) {
        shown.set(key, value);
        first[key] = id;
    } else {
        ++shared;
    }
}

bool LookupTable::leave(uint32_t id, const string& key)
{
    if (!holders.find(key))
        return true;
    uint32_t& count = holders[key];
    if (--count == 0) {
        holders.erase(key);
        shown.erase(key);
        first.erase(key);
        return true;
    }
    --shared;
    const uint32_t* holder = first.find(key);
    // The first holder left a key that others hold: which of them came
    // first is known only to the map.
    return !holder || *holder != id;
}
